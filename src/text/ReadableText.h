// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bytes shown as text. Document text and file names are bytes and stay bytes;
// only where they are shown (captions, menus, messages, the plain text handed
// to other programs) are they turned into Unicode, by these rules:
//
// - Valid UTF-8, the locale's encoding, shows as what it says.
// - Any other byte shows as the character it stands for in the Western
//   Windows code page (windows-1252, which is Latin-1 from 0xA0 on): names
//   that are not UTF-8 almost always come from such systems ("caf\xe9.log"
//   reads "café.log"), and every byte stays one visible character of its
//   own, so two different names never look like the same row of "?".
//   The five bytes that code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
//   0x9D) show as U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

// Whether `bytes` is well-formed UTF-8: no overlong forms, no surrogates, no
// values past U+10FFFF, no cut-off sequence at the end.
bool IsValidUtf8(std::string_view bytes);

// The UTF-8 text that shows `bytes` by the rules above. Control characters
// (line ends, tabs, NUL) pass through unchanged.
std::string ReadableText(std::string_view bytes);

// A file name or path as shown in captions, menus and messages: ReadableText,
// and every control character (0x00-0x1F, 0x7F) shown as its picture from
// the Control Pictures block (a line feed as U+240A), so that a name never
// breaks a caption or menu line and never hides a character.
std::string ReadableFileName(std::string_view bytes);

// How many characters ReadableText(bytes) shows: one for each valid UTF-8
// sequence and one for every other byte.
std::size_t ReadableLength(std::string_view bytes);

// How many bytes the character that ReadableText shows for bytes[i] takes,
// when a character starts there: the length of the valid UTF-8 sequence that
// starts at i, else 1. `i` must be less than bytes.size().
std::size_t ReadableCharLength(std::string_view bytes, std::size_t i);
