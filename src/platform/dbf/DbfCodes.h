#pragma once
// Return and error codes of the dBASE engine. Results at or above 0 describe
// a position; negative values are errors, reported through the context.

namespace qlm::dbf {

// Positions and outcomes.
inline constexpr int kSuccess = 0;
inline constexpr int kAfter = 2;   // seek: not found, positioned on the next greater key
inline constexpr int kEof = 3;     // end of the table (or of the relation)
inline constexpr int kBof = 4;     // skipped before the first record
inline constexpr int kNoOpen = 80; // open failed while open errors are not reported

// Errors.
inline constexpr int kErrCreate = -20;     // a file could not be created
inline constexpr int kErrLock = -50;       // the record is not locked
inline constexpr int kErrOpen = -60;       // a file could not be opened, or is no table or index
inline constexpr int kErrRead = -90;       // reading failed
inline constexpr int kErrWrite = -110;     // writing failed
inline constexpr int kErrFieldName = -210; // no field of that name
inline constexpr int kErrIndex = -310;     // an index is damaged or cannot be kept up to date
inline constexpr int kErrTagName = -330;   // no tag of that name
inline constexpr int kErrExpression = -400; // a filter, key or sort expression is not understood
inline constexpr int kErrRecord = -420;    // a record number outside the table
inline constexpr int kErrNullValue = -935; // an operation was given no value
inline constexpr int kErrNoField = -970;   // an operation was given no field

} // namespace qlm::dbf
