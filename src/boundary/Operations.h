// The one table of operations. The exports and the library-information record both follow from it.
#pragma once

#include "canonical/Canonicalize.h"
#include "construct/FromFullFormData.h"
#include "construct/ToDenseArray.h"
#include "copy/Copy.h"
#include "fullform/FullFormDataList.h"
#include "model/ElementTypes.h"
#include "model/Lifetime.h"
#include "model/Properties.h"
#include "sameq/SameQ.h"
#include "structure/Queries.h"

// A row is X(T, Rank, name, argument count, aborts, function), in the order of the record.
// NUMERIC and MATRIX mark the rows that only some classes have.
// clang-format off
#define SPARSEARRAY_OPERATIONS(X, T, Rank, NUMERIC, MATRIX)                          \
  NUMERIC(X(T, Rank, ConvertSparseArray, 1, Ignored, ConvertSparseArray<T, Rank>))   \
          X(T, Rank, FromFullFormData,   4, Polled,  FromFullFormData<T, Rank>)      \
          X(T, Rank, FullFormDataList,   1, Polled,  FullFormDataList<T>)            \
          X(T, Rank, Copy,               1, Polled,  Copy<T, Rank>)                  \
          X(T, Rank, SameQ,              2, Polled,  SameQ<T, Rank>)                 \
          X(T, Rank, ByteCount,          1, Polled,  ByteCount<T, Rank>)             \
          X(T, Rank, Dimensions,         1, Polled,  Dimensions)                     \
          X(T, Rank, RowIndexes,         1, Polled,  RowIndexes)                     \
          X(T, Rank, ColumnIndexes,      2, Polled,  ColumnIndexes)                  \
          X(T, Rank, AdjacencyLists,     2, Polled,  AdjacencyLists<T, Rank>)        \
          X(T, Rank, NonzeroLength,      1, Polled,  NonzeroLength)                  \
          X(T, Rank, NonzeroValues,      1, Polled,  NonzeroValues<T>)               \
          X(T, Rank, NonzeroPositions,   2, Polled,  NonzeroPositions<Rank>)         \
          X(T, Rank, ImplicitValue,      1, Ignored, ImplicitValue<T>)               \
   MATRIX(X(T, Rank, BandWidth,          1, Polled,  BandWidth<T>))                  \
          X(T, Rank, Density,            1, Polled,  Density<Rank>)                  \
  NUMERIC(X(T, Rank, Canonicalize,       1, Polled,  Canonicalize<T, Rank>))         \
  NUMERIC(X(T, Rank, ToDenseArray,       1, Polled,  ToDenseArray<T, Rank>))         \
          X(T, Rank, Release,            1, Ignored, Release<T, Rank>)
// clang-format on

#define SPARSEARRAY_KEEP(...) __VA_ARGS__
#define SPARSEARRAY_OMIT(...)

#define SPARSEARRAY_BOTH_RANKS(T, NUMERIC)                                            \
  SPARSEARRAY_OPERATIONS(SPARSEARRAY_TYPED_FUNCTION, T, 1, NUMERIC, SPARSEARRAY_OMIT) \
  SPARSEARRAY_OPERATIONS(SPARSEARRAY_TYPED_FUNCTION, T, 2, NUMERIC, SPARSEARRAY_KEEP)
#define SPARSEARRAY_NUMERIC_CLASSES(T, code) SPARSEARRAY_BOTH_RANKS(T, SPARSEARRAY_KEEP)
#define SPARSEARRAY_EXPRESSION_CLASSES(T, code) SPARSEARRAY_BOTH_RANKS(T, SPARSEARRAY_OMIT)

/// Expands SPARSEARRAY_TYPED_FUNCTION, which the user defines, for every row of every class.
#define SPARSEARRAY_TYPED_FUNCTIONS                      \
  SPARSEARRAY_NUMERIC_TYPES(SPARSEARRAY_NUMERIC_CLASSES) \
  SPARSEARRAY_EXPRESSION_TYPES(SPARSEARRAY_EXPRESSION_CLASSES)

#define SPARSEARRAY_INITIALIZATION Initialization_febc0a67_5679_466e_b31f_6aa50da0df76
