// The texts of the tool bar's customize dialog, as CP932 bytes (the UTF-8 text
// above each).
#pragma once

// ツール バーのカスタマイズ
inline constexpr char kCustomizeCaption[] = "\x83" "c\x81\x5B\x83\x8B \x83o\x81\x5B\x82\xCC\x83J\x83X\x83\x5E\x83\x7D\x83" "C\x83Y";
// 利用できるボタン(&V):
inline constexpr char kAvailableLabel[] = "\x97\x98\x97p\x82\xC5\x82\xAB\x82\xE9\x83\x7B\x83\x5E\x83\x93(&V):";
// ツール バーのボタン(&T):
inline constexpr char kCurrentLabel[] = "\x83" "c\x81\x5B\x83\x8B \x83o\x81\x5B\x82\xCC\x83\x7B\x83\x5E\x83\x93(&T):";
// 閉じる(&C)
inline constexpr char kCloseLabel[] = "\x95\xC2\x82\xB6\x82\xE9(&C)";
// リセット(&R)
inline constexpr char kResetLabel[] = "\x83\x8A\x83Z\x83" "b\x83g(&R)";
// ヘルプ(&H)
inline constexpr char kHelpLabel[] = "\x83w\x83\x8B\x83v(&H)";
// 追加(&A) ->
inline constexpr char kAddLabel[] = "\x92\xC7\x89\xC1(&A) ->";
// <- 削除(&D)
inline constexpr char kRemoveLabel[] = "<- \x8D\xED\x8F\x9C(&D)";
// 上へ移動(&U)
inline constexpr char kMoveUpLabel[] = "\x8F\xE3\x82\xD6\x88\xDA\x93\xAE(&U)";
// 下へ移動(&N)
inline constexpr char kMoveDownLabel[] = "\x89\xBA\x82\xD6\x88\xDA\x93\xAE(&N)";
// 区切り
inline constexpr char kSeparatorName[] = "\x8B\xE6\x90\xD8\x82\xE8";
// ＭＳ Ｐゴシック
inline constexpr char kCustomizeFont[] = "\x82l\x82r \x82o\x83S\x83V\x83" "b\x83N";
