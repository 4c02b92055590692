// Expressions and object classes.

#include <bit>
#include <cstring>
#include <map>
#include <new>

#include "Internal.h"

namespace standin {
namespace {

/// The "releaseInstance" method of each class that has one.
std::map<std::string, sparsearray::RawMethod*>& ReleaseMethods() {
  // Never destroyed, so an expression freed while static objects go away still finds its method.
  static auto* const methods = new std::map<std::string, sparsearray::RawMethod*>;
  return *methods;
}

bool IsSymbol(Expr* expression, std::string_view name) {
  return PayloadOf(expression).type == "Symbol" && PayloadOf(expression).text == name;
}

}  // namespace

Expr* NewExpression(Payload payload, Index length) {
  // One block holds the expression and, behind it, a pointer for each part, which is why plain
  // `new` does not do. The count starts at 1, for the caller.
  auto* expression = new (operator new(sizeof(Expr) + length * sizeof(void*)))
      Expr{1, {new Payload(std::move(payload))}, length, nullptr};
  // Parts count from 1. Until set they are null, which Runtime_FreeExpr skips.
  for (Index position = 1; position <= length; ++position) expression->Element(position) = nullptr;
  LiveExpressions().insert(expression);
  return expression;
}

Expr* NewNumber(Index typeCode, const void* value) {
  Payload payload{TypeName(typeCode)};
  // An integer keeps its value as well as its text, because TestGet_Integer reads the number back.
  if (typeCode == 7) {
    std::memcpy(&payload.integer, value, sizeof payload.integer);
    payload.text = std::to_string(payload.integer);
  } else {
    payload.text = FormatElement(typeCode, value);
  }
  return NewExpression(std::move(payload));
}

Owned<Expr> NewInteger(Index value) { return Owned<Expr>(NewNumber(7, &value)); }

Owned<Expr> NewSymbol(const std::string& name) {
  return Owned<Expr>(NewExpression({"Symbol", name}));
}

Owned<Expr> NewList(const std::vector<Expr*>& elements) {
  Owned<Expr> list(NewExpression({"Normal"}, std::ssize(elements)));
  // The new symbol's only reference passes to the list, and goes when the list is freed.
  list->head = NewSymbol("System`List").release();
  Index position = 0;
  // Each element gains a reference, so the caller still owns the ones it passed.
  for (Expr* element : elements) list->Element(++position) = sparsearray::Share(element).release();
  return list;
}

// From then on, freeing an object of the class leaves its instance alone.
void ForgetClassMethods(const std::string& className) { ReleaseMethods().erase(className); }

RuntimeArray* ArrayOf(Expr* expression) { return PayloadOf(expression).array; }
void* InstanceOf(Expr* expression) { return PayloadOf(expression).instance; }
std::string TypeOf(Expr* expression) { return PayloadOf(expression).type; }

std::string Format(Expr* expression) {
  const Payload& payload = PayloadOf(expression);
  if (payload.array != nullptr) return Format(payload.array);
  if (payload.instance != nullptr) return Format(expression->head) + "[<" + payload.type + ">]";
  if (payload.type == "String") return '"' + payload.text + '"';
  if (payload.type != "Normal") {
    // Symbols of the system context print without it; its name and mark are 7 characters.
    return payload.text.substr(payload.text.starts_with("System`") ? 7 : 0);
  }
  std::string elements;
  for (Index position = 1; position <= expression->length; ++position) {
    elements += (position > 1 ? ", " : "") + Format(expression->Element(position));
  }
  const std::string head = Format(expression->head);
  // The head was shortened above, so a list prints as {1, 2} and other heads as f[1, 2].
  return head == "List" ? '{' + elements + '}' : head + '[' + elements + ']';
}

}  // namespace standin

namespace sparsearray {

using namespace standin;

Expr* LoadENULL() {
  Enter(__func__);
  static Expr* const null = NewSymbol("ENULL").release();
  // One symbol serves every call: it keeps the first reference, and each caller gets another.
  return Share(null).release();
}

Expr* CreateStringExpr(const char* text) {
  return EnterAllocating(__func__, text) ? NewExpression({"String", text}) : nullptr;
}

Expr* LookupSymbol_E_E(Expr* name) {
  Enter(__func__);
  // The expression becomes a symbol in place, with the same text, so the result is `name` itself
  // and carries no new reference.
  PayloadOf(name).type = "Symbol";
  return name;
}

Expr* CreateIntegerExpr(const void* value, Index bitWidth, Index isSigned) {
  // Codes come in signed and unsigned pairs by width: 8 bits give 2 * 3 - 4 = 2, and 64 bits give
  // 8; a signed integer is one lower, so 1 and 7.
  const Index unsignedCode = 2 * Index{std::countr_zero(static_cast<unsigned>(bitWidth))} - 4;
  return EnterAllocating(__func__) ? NewNumber(unsignedCode - isSigned, value) : nullptr;
}

Expr* CreateQIntegerExpr(Index value, Index bitWidth, Index isSigned) {
  if (bitWidth != 64 || isSigned != 1) Violation("a machine integer that is not signed 64-bit");
  return EnterAllocating(__func__, std::to_string(value)) ? NewNumber(7, &value) : nullptr;
}

Expr* CreateQRealExpr(const void* value, Index bitWidth) {
  // 32 bits give code 9 and 64 give 10, while 16 bits stand apart as 13, the last row of the type
  // table.
  const Index typeCode = bitWidth == 16 ? 13 : 8 + bitWidth / 32;
  return EnterAllocating(__func__) ? NewNumber(typeCode, value) : nullptr;
}

Expr* CreateComplex_RR_E(const void* real, const void* imaginary, Index bitWidth) {
  // Room for two parts of the widest kind, laid out real part first as std::complex has them and
  // aligned for it.
  alignas(double) char parts[2 * sizeof(double)];
  std::memcpy(parts, real, bitWidth / 8);
  std::memcpy(parts + bitWidth / 8, imaginary, bitWidth / 8);
  return EnterAllocating(__func__) ? NewNumber(10 + bitWidth / 32, parts) : nullptr;
}

Expr* CreateHeaded_IE_E(Index length, Expr* head) {
  if (!EnterAllocating(__func__)) return nullptr;
  Expr* expression = NewExpression({"Normal"}, length);
  expression->head = Share(head).release();
  return expression;
}

void SetElement_EIE_E(Expr* expression, Index position, Expr* element) {
  Enter(__func__);
  if (!IsWithin(position - 1, expression->length)) Violation("setting a part that is not there");
  // The new element is referenced before the old one is dropped at the end of the scope, so
  // putting the same element back cannot free it.
  const Owned<Expr> replaced(
      std::exchange(expression->Element(position), Share(element).release()));
}

Expr* Part_E_I_E(Expr* expression, Index position) {
  if (!IsWithin(position - 1, expression->length)) Violation("taking a part that is not there");
  return EnterAllocating(__func__) ? Share(expression->Element(position)).release() : nullptr;
}

Index Length_Expression_Integer(Expr* expression) {
  Enter(__func__);
  return expression->length;
}

Expr* CompilerUnpackToLevel(Expr* expression, Index level, Expr* head) {
  if (level != 1 || !IsSymbol(head, "System`List")) Violation("an unpack but to level 1 of List");
  if (!EnterAllocating(__func__)) return nullptr;
  const auto* array = static_cast<const DenseArray*>(ArrayOf(expression));
  // Whatever is not a rank-1 array comes back as it is, with one more reference.
  if (array == nullptr || array->shape.size() != 1) return Share(expression).release();
  Expr* list = NewExpression({"Normal"}, array->count);
  list->head = Share(head).release();
  for (Index item = 0; item < array->count; ++item) {
    const char* element = static_cast<char*>(array->elements) + item * ElementSize(array->typeCode);
    list->Element(item + 1) = NewNumber(array->typeCode, element);
  }
  return list;
}

Truth SameQ_E_E_Boolean(Expr* first, Expr* second) {
  Enter(__func__);
  // The types count too: the integer 1 and the real 1 print alike but are not the same.
  return Answer(TypeOf(first) == TypeOf(second) && Format(first) == Format(second));
}

Truth TestGet_Integer(Expr* expression, Index bitWidth, Index isSigned, void* value) {
  Enter(__func__);
  if (bitWidth != 64) Violation("an integer test but for 64 bits");
  const Payload& payload = PayloadOf(expression);
  // A negative integer fits only when a signed one is asked for; on a misfit `value` is not
  // written.
  const bool fits = payload.type == "Integer64" && (isSigned != 0 || payload.integer >= 0);
  if (fits) std::memcpy(value, &payload.integer, sizeof payload.integer);
  return Answer(fits);
}

void Runtime_FreeExpr(Expr* expression) {
  Enter(__func__);
  // The count must have reached 0 before the call; the live set catches a dead expression first,
  // without reading it.
  if (LiveExpressions().erase(expression) == 0 || expression->referenceCount != 0) {
    Violation("freeing an expression that is dead or still held");
  }
  // Takes over the payload, which the plain `operator delete` at the end would not destroy.
  const std::unique_ptr<Payload> payload(&PayloadOf(expression));
  if (payload->array != nullptr) Drop(payload->array);
  // An instance whose class has no method is left as it is.
  if (payload->instance != nullptr && ReleaseMethods().contains(payload->type)) {
    ReleaseMethods()[payload->type](payload->instance);
  }
  if (expression->head != nullptr) Drop(expression->head);
  for (Index position = 1; position <= expression->length; ++position) {
    if (Expr* element = expression->Element(position)) Drop(element);
  }
  operator delete(expression);
}

Expr* Create_ObjectInstanceByNameInitWithHead(void* instance, const char* className,
                                              std::int32_t* classMethodsFlag, Expr* head) {
  if (!EnterAllocating(__func__)) return nullptr;
  if (!IsSymbol(head, "System`SparseArray")) Violation("an object whose head is not SparseArray");
  const auto method = ReleaseMethods().find(className);
  const bool hasMethod = method != ReleaseMethods().end();
  *classMethodsFlag = hasMethod ? 2 : 1;
  if (const Liberties& liberties = GetLiberties(); liberties.objectFailure != ObjectFailure::None) {
    // The caller then gets a failure for an instance that has already given up a reference, and
    // must not count on it being alive.
    if (liberties.releaseBeforeFailing && hasMethod) method->second(instance);
    if (liberties.objectFailure == ObjectFailure::Raise) throw Exception{injectedStatus};
    return LoadENULL();
  }
  // The object takes over the caller's reference to the instance and adds none.
  Expr* object = NewExpression({.type = className, .instance = instance});
  object->head = Share(head).release();
  return object;
}

void SetClassRawMethod(const char* className, const char* methodName, RawMethod* method) {
  EnterRaising(__func__, className);
  if (methodName != std::string_view("releaseInstance")) Violation("a method but releaseInstance");
  ReleaseMethods()[className] = method;
}

Index ObjectClass_GetClassIDByName(const char* className) {
  Enter(__func__, className);
  return 0;
}

Truth TestGet_ObjectInstanceByName(Expr* expression, const char* className, void** instance) {
  Enter(__func__);
  const Payload& payload = PayloadOf(expression);
  *instance = payload.instance;  // even when the class is another: callers must not look then
  return Answer(payload.instance != nullptr && payload.type == className);
}

}  // namespace sparsearray
