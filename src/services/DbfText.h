#pragma once
// The text functions every table reader uses. Results live in static
// buffers that the next call using the same buffer overwrites: copy a
// result before asking again. User-interface thread only.
//
//   FieldText   one wide buffer of 256 characters
//   WideToAnsi  three 8-bit buffers of 1000 bytes, numbered 0, 1, 2
//   AnsiToWide  three wide buffers of 1000 characters, numbered 0, 1, 2

class CDbfField;

// The field's value trimmed on both sides (numeric fields: their integer
// part); with a width from 1 to 254 padded with blanks or cut to it.
const wchar_t* FieldText(CDbfField& field, int width = 0);
// The field as an integer: 4-byte integer fields directly, others through
// FieldText (0 when it starts with no number).
int FieldInt(CDbfField& field);

// Wide text to the ANSI page; buffers 1 and 2 by number, any other number
// buffer 0. No text gives none; a text too long for the buffer gives "".
const char* WideToAnsi(const wchar_t* text, int number = 0);
// 8-bit text to wide: numbers 1 and 2 select those buffers (ANSI page);
// any other number buffer 0, through the OEM page for -1, else ANSI.
const wchar_t* AnsiToWide(const char* text, int number = 0);
