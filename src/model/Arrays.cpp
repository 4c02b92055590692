/*
 * Creates the runtime's arrays and Lists, checking an array's size before the runtime is asked for
 * it.
 */
#include "model/Arrays.h"

namespace sparsearray {

RuntimeArray* CreateArray(Index typeCode, Index elementSize, std::span<const Index> extents) {
  Index count = 1;
  for (const Index extent : extents) {
    Require(LoopCount(0, extent) == extent, PartRangeErrorCode);
    count = MultiplySizes(count, extent);
  }
  // Called only for its overflow check: extents 3 and 4 with 8-byte elements make 96 bytes.
  MultiplySizes(count, elementSize);
  return Runtime_CreateNumericArray(typeCode, std::ssize(extents), extents.data());
}

Owned<Expr> NewList(std::span<Expr* const> elements) {
  auto list = Adopt(CreateHeaded_IE_E(std::ssize(elements), symbolList));
  Index position = 0;
  for (Expr* element : elements) SetElement_EIE_E(list.get(), ++position, element);
  return list;
}

}  // namespace sparsearray
