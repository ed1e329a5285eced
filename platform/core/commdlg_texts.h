// The texts of the find and replace dialogs the core builds itself, as CP932
// bytes (the UTF-8 text above each).
#pragma once

// 検索する文字列(&N):
inline constexpr char kFindWhatLabel[] = "\x8C\x9F\x8D\xF5\x82\xB7\x82\xE9\x95\xB6\x8E\x9A\x97\xF1(&N):";
// 置換後の文字列(&P):
inline constexpr char kReplaceWithLabel[] = "\x92u\x8A\xB7\x8C\xE3\x82\xCC\x95\xB6\x8E\x9A\x97\xF1(&P):";
// 大文字と小文字を区別する(&C)
inline constexpr char kMatchCaseLabel[] = "\x91\xE5\x95\xB6\x8E\x9A\x82\xC6\x8F\xAC\x95\xB6\x8E\x9A\x82\xF0\x8B\xE6\x95\xCA\x82\xB7\x82\xE9(&C)";
// 方向
inline constexpr char kDirectionLabel[] = "\x95\xFB\x8C\xFC";
// 上へ(&U)
inline constexpr char kUpLabel[] = "\x8F\xE3\x82\xD6(&U)";
// 下へ(&D)
inline constexpr char kDownLabel[] = "\x89\xBA\x82\xD6(&D)";
// 次を検索(&F)
inline constexpr char kFindNextLabel[] = "\x8E\x9F\x82\xF0\x8C\x9F\x8D\xF5(&F)";
// 置換して次に(&R)
inline constexpr char kReplaceLabel[] = "\x92u\x8A\xB7\x82\xB5\x82\xC4\x8E\x9F\x82\xC9(&R)";
// すべて置換(&A)
inline constexpr char kReplaceAllLabel[] = "\x82\xB7\x82\xD7\x82\xC4\x92u\x8A\xB7(&A)";
// キャンセル
inline constexpr char kCancelLabel[] = "\x83L\x83\x83\x83\x93\x83Z\x83\x8B";
// 検索
inline constexpr char kFindCaption[] = "\x8C\x9F\x8D\xF5";
// 置換
inline constexpr char kReplaceCaption[] = "\x92u\x8A\xB7";
// ＭＳ Ｐゴシック
inline constexpr char kDialogFont[] = "\x82l\x82r \x82o\x83S\x83V\x83" "b\x83N";
