// What a tools file makes of the menus and the accelerator table.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "resources/resource.h"
#include "tests/tools/tools_fixture.h"
#include "tools/tool_text.h"

namespace {

// ACCEL entries are compared by their whole fVirt value, so each expected entry must carry these
// two flags besides its modifiers. FVIRTKEY makes the key a virtual-key code instead of a
// character.
const BYTE kPlain = FVIRTKEY | FNOINVERT;

// The item the Tools pop-up holds without any tools, in the form Popup() returns: id, blank, text.
// Menu texts are compared as CP932 bytes, hence the conversion.
std::string Options() { return "40020 " + Cp932("オプション(&O)..."); }
std::string FileNew() { return "40001 " + Cp932("新規作成(&N)\tCtrl+N"); }

using ToolMenus = ToolsTest;

// One tools file and the pop-up it should produce. The index counts from 0 along the menu bar: the
// cases use 0 for File, 4 for Tools and 5 for Help.
struct MenuCase {
  const char* what;
  const char* file;
  int popup;
  std::vector<std::string> items;  // of that pop-up, in order
  // Used for the File menu, where the program's remaining items do not matter to the case.
  bool onlyFirst = false;  // items names only the first ones
};

// A tool's id comes from its section number, not from how many tools were accepted: [Command1] is
// 40100, so [Command3] is 40102 even when [Command2] is missing, and [Command10] is 40109.
TEST_F(ToolMenus, ItemsGoWhereTheFileSays) {
  const MenuCase cases[] = {
      {"missing sections leave gaps in the numbering",
       "[Initialize]\nNumOfCommand=3\n[Command1]\nInsMenu=Tools\nInsPos=-1\nLabel=One\n"
       "[Command3]\nInsMenu=Tools\nInsPos=-1\nLabel=Three\n",
       4, {Options(), "40100 One", "40102 Three"}},
      {"menu names in any case; an unknown one skips the section",
       "[Initialize]\nNumOfCommand=2\n[Command1]\nInsMenu=tools\nInsPos=-1\nLabel=Lower\n"
       "[Command2]\nInsMenu=Window\nInsPos=-1\nLabel=Nowhere\n",
       4, {Options(), "40100 Lower"}},
      {"appended with both separators: only the one above",
       "[Initialize]\nNumOfCommand=1\n[Command1]\nInsMenu=TOOLS\nInsPos=-1\nSeparator=3\nLabel=End\n",
       4, {Options(), "---", "40100 End"}},
      {"at the top with both separators: only the one below",
       "[Initialize]\nNumOfCommand=1\n[Command1]\nInsMenu=File\nInsPos=0\nSeparator=3\nLabel=Top\n",
       0, {"40100 Top", "---", FileNew()}, true},
      {"before the only item",
       "[Initialize]\nNumOfCommand=1\n[Command1]\nInsMenu=Tools\nInsPos=0\nLabel=First\n",
       4, {"40100 First", Options()}},
      {"a position not below the item count skips the section",
       "[Initialize]\nNumOfCommand=1\n[Command1]\nInsMenu=Tools\nInsPos=1\nLabel=Past\n",
       4, {Options()}},
      {"a position below -1 skips the section",
       "[Initialize]\nNumOfCommand=1\n[Command1]\nInsMenu=Tools\nInsPos=-2\nLabel=Below\n",
       4, {Options()}},
      {"tools inserted before count for the next position check",
       "[Initialize]\nNumOfCommand=2\n[Command1]\nInsMenu=Tools\nInsPos=0\nLabel=A\n"
       "[Command2]\nInsMenu=Tools\nInsPos=1\nLabel=B\n",
       4, {"40100 A", "40101 B", Options()}},
      {"no more than ten tools",
       "[Initialize]\nNumOfCommand=12\n[Command10]\nInsMenu=Help\nInsPos=-1\nLabel=Ten\n"
       "[Command11]\nInsMenu=Help\nInsPos=-1\nLabel=Eleven\n",
       5, {"40027 " + Cp932("バージョン情報(&A)..."), "40109 Ten"}},
      {"a negative count means ten",
       "[Initialize]\nNumOfCommand=-1\n[Command10]\nInsMenu=Help\nInsPos=0\nLabel=Ten\n",
       5, {"40109 Ten", "40027 " + Cp932("バージョン情報(&A)...")}},
      {"a section given twice: the first counts",
       "[Initialize]\nNumOfCommand=1\n[Command1]\nInsMenu=Tools\nInsPos=-1\nLabel=Early\n"
       "[command1]\nInsMenu=Tools\nInsPos=0\nLabel=Late\n",
       4, {Options(), "40100 Early"}},
      {"names of sections and keys in any case, comments ignored",
       "[INITIALIZE]\nnumofcommand=1\n; a comment\n[COMMAND1]\ninsmenu=Tools\ninspos=-1\nlabel=Lower Keys\n",
       4, {Options(), "40100 Lower Keys"}},
  };
  // Each case runs a program of its own. The file has to be written before Start, because the menu
  // is read straight after it.
  for (const MenuCase& c : cases) {
    ResetProgramState();
    SetRegistryStorePath(storePath_.c_str());
    WriteTools(c.file);
    Start();
    std::vector<std::string> shown = Popup(c.popup);
    // Shortens only. A menu with fewer items than expected keeps its size and fails the
    // comparison, instead of being padded with empty strings.
    if (c.onlyFirst && shown.size() > c.items.size()) shown.resize(c.items.size());
    EXPECT_EQ(shown, c.items) << c.what;
    // Ends this program before the next round resets the global state underneath it.
    scenario_.reset();
  }
}

// The text as written in the file and the table entry it should give. When valid is false no entry
// is expected, and flags and key are not looked at.
struct ShortcutCase {
  const char* accelerator;
  bool valid;
  BYTE flags;
  WORD key;
};

// Modifiers are taken in any case and with blanks around the plus sign, and the first key ends the
// parse: "T+Ctrl" is a plain T. Function keys count up from 0x70, so F12 is 0x70 + 11 = 0x7B,
// while F13 is refused.
TEST_F(ToolMenus, ShortcutsAreParsedAndAddedAfterTheProgramsOwn) {
  const ShortcutCase cases[] = {
      {"ctrl+shift+t", true, kPlain | FCONTROL | FSHIFT, 'T'},
      {"Alt + F12", true, kPlain | FALT, 0x7B},
      {"F1", true, kPlain, 0x70},
      {"shift 7", true, kPlain | FSHIFT, '7'},
      {"T+Ctrl", true, kPlain, 'T'},
      {"F13", false, 0, 0},
      {"Ctrl+Del", false, 0, 0},
      {"Ctrl", false, 0, 0},
      {"", false, 0, 0},
  };
  std::string file = "[Initialize]\nNumOfCommand=9\n";
  // The nine sections match NumOfCommand above and stay under the limit of ten tools, so none of
  // them is dropped for its number.
  for (int i = 0; i < 9; ++i) {
    file += "[Command" + std::to_string(i + 1) + "]\nInsMenu=Tools\nInsPos=-1\nLabel=T" + std::to_string(i) +
            "\nAccelerator=" + cases[i].accelerator + "\n";
  }
  WriteTools(file);
  Start();
  std::vector<ACCEL> expected;
  std::vector<std::string> items = {Options()};
  for (int i = 0; i < 9; ++i) {
    WORD cmd = static_cast<WORD>(IDM_TOOL_FIRST + i);
    std::string label = std::to_string(cmd) + " T" + std::to_string(i);
    // A refused shortcut costs the tool only its shortcut: the item stays in the menu without a
    // tab. A valid one is shown exactly as typed, so "Alt + F12" keeps its blanks and "T+Ctrl" its
    // ignored tail.
    if (cases[i].valid) {
      expected.push_back(ACCEL{cases[i].flags, cases[i].key, cmd});
      label += std::string("\t") + cases[i].accelerator;
    }
    items.push_back(label);
  }
  EXPECT_EQ(ToolShortcuts(), expected);
  EXPECT_EQ(Popup(4), items);
  // Set when the table in use includes tool entries; the test without tools expects 0.
  EXPECT_EQ(mergedAccel, 1);
}

// Clashes are judged on the parsed flags and key, not on the text: "shift+ctrl+s" equals the
// earlier "Ctrl+Shift+S" despite its order and case. Ctrl+S belongs to the program, so 40101 is
// the only tool left with a shortcut.
TEST_F(ToolMenus, AShortcutTheProgramOrAnEarlierToolUsesIsLeftOutAndReported) {
  WriteTools(
      "[Initialize]\nNumOfCommand=3\n"
      "[Command1]\nInsMenu=Tools\nInsPos=-1\nLabel=Save Clash\nAccelerator=Ctrl+S\n"
      "[Command2]\nInsMenu=Tools\nInsPos=-1\nLabel=Mine\nAccelerator=Ctrl+Shift+S\n"
      "[Command3]\nInsMenu=Tools\nInsPos=-1\nLabel=Again\nAccelerator=shift+ctrl+s\n");
  Start();
  EXPECT_EQ(ToolShortcuts(), (std::vector<ACCEL>{{kPlain | FCONTROL | FSHIFT, 'S', 40101}}));
  EXPECT_EQ(Popup(4), (std::vector<std::string>{Options(), "40100 Save Clash", "40101 Mine\tCtrl+Shift+S",
                                                "40102 Again"}));
  // Both refusals share one message box, which quotes each section with its text as written and
  // leaves out the accepted [Command2].
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  const std::string& text = ShownMessageBoxes()[0].text;
  EXPECT_NE(text.find("[Command1] Accelerator=Ctrl+S"), std::string::npos);
  EXPECT_NE(text.find("[Command3] Accelerator=shift+ctrl+s"), std::string::npos);
  EXPECT_EQ(text.find("[Command2]"), std::string::npos);
  EXPECT_TRUE(ShownMessageBoxes()[0].type & MB_ICONWARNING);
}

TEST_F(ToolMenus, WithoutAFileOrToolsTheProgramsOwnTableIsUsed) {
  // The cast gives the braces one element type; a bare nullptr would be deduced as std::nullptr_t
  // and conflict with const char*. The cases are no file, a count of zero despite a present
  // section, and a count in the wrong section.
  for (const char* file : {static_cast<const char*>(nullptr), "[Initialize]\nNumOfCommand=0\n[Command1]\nInsMenu=Tools\n",
                           "[Other]\nNumOfCommand=3\n"}) {
    ResetProgramState();
    SetRegistryStorePath(storePath_.c_str());
    // Keeps the null case without a file wherever it stands in the list, as the folder is shared
    // by all rounds.
    std::remove(Path("ruvo.ini").c_str());
    if (file != nullptr) WriteTools(file);
    Start();
    EXPECT_TRUE(ToolShortcuts().empty());
    EXPECT_EQ(mergedAccel, 0);
    EXPECT_EQ(Popup(4), std::vector<std::string>{Options()});
    EXPECT_TRUE(ShownMessageBoxes().empty());
    scenario_.reset();
  }
}

TEST_F(ToolMenus, AProgramFolderWhoseNameHasNoCp932FormIsReported) {
  // "café": the tools file beside the program cannot be named in CP932.
  const std::string folder = Path("caf\xC3\xA9");
  std::filesystem::create_directories(folder);
  // The file really exists, so the tool is absent because of the folder's name and not for want of
  // a file.
  std::ofstream(folder + "/ruvo.ini") << "[Initialize]\nNumOfCommand=1\n[Command1]\nInsMenu=Tools\nLabel=x\n";
  // Replaces the program path chosen by SetUp, and must come before Start; TearDown clears it.
  SetModuleFileNameOverride((folder + "/ruvo").c_str());
  Start();
  EXPECT_EQ(Popup(4), std::vector<std::string>{Options()});
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, ToolMessage(IDS_TOOLS_PATH_NOT_CP932));
  EXPECT_TRUE(ShownMessageBoxes()[0].type & MB_ICONWARNING);
}

// Label and shortcut are each cut to 31 bytes. "xy" leaves 29 bytes for the wide text, which is 14
// characters and half of another, so 28 bytes remain. The shortcut still parses, as its key comes
// before the cut: 17 bytes, two blanks and 12 bytes of the tail are shown.
TEST_F(ToolMenus, LongTextsStayInsideTheirBuffers) {
  // 40 bytes of label and 15 double-byte characters plus one: the cut falls
  // inside a character, which is then dropped whole.
  std::string label(40, 'L');
  std::string wide;
  for (int i = 0; i < 16; ++i) wide += "\x82\xA0";  // あ
  std::string longCommand = "/bin/true " + std::string(600, 'x');
  // The file holds just the short variable name; the text reaches 521 bytes only once expanded, so
  // the length has to be checked after expansion.
  setenv("RUVO_TEST_LONG_FOLDER", ("/" + std::string(520, 'f')).c_str(), 1);
  WriteTools("[Initialize]\nNumOfCommand=2\n[Command1]\nInsMenu=Tools\nInsPos=-1\nLabel=" + label +
             "\nAccelerator=Ctrl+Shift+Alt+F1  trailing text here\nExeName=" + longCommand +
             "\nCurDir=%RUVO_TEST_LONG_FOLDER%\nDescription=fits\n[Command2]\nInsMenu=Tools\nInsPos=-1\nLabel=xy" + wide + "\n");
  Start();
  std::vector<std::string> items = Popup(4);
  // Must stop the test here, since the next lines index the list.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1], "40100 " + std::string(31, 'L') + "\tCtrl+Shift+Alt+F1  trailing tex");
  EXPECT_EQ(items[2], "40101 xy" + wide.substr(0, 28));
  unsetenv("RUVO_TEST_LONG_FOLDER");
  EXPECT_EQ(toolTable[0].exeName, nullptr);  // never a cut command that names another program
  EXPECT_EQ(toolTable[0].curDir, nullptr);   // nor a folder cut after expansion
  // A refused command and folder do not take the section's other texts with them.
  EXPECT_STREQ(toolTable[0].description, "fits");
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_NE(ShownMessageBoxes()[0].text.find("[Command1] ExeName"), std::string::npos);
  EXPECT_NE(ShownMessageBoxes()[0].text.find("[Command1] CurDir"), std::string::npos);
}

TEST_F(ToolMenus, TextsAreExpandedAndTheDescriptionIsTheHelpText) {
  setenv("RUVO_TEST_TOOL_FOLDER", "/opt/kit", 1);
  WriteTools(
      "[Initialize]\nNumOfCommand=1\n[Command1]\nInsMenu=Tools\nInsPos=-1\nLabel=Kit\n"
      "ExeName=%RUVO_TEST_TOOL_FOLDER%/run &F\nCurDir=%RUVO_TEST_TOOL_FOLDER%\n"
      "Description=Runs %RUVO_TEST_TOOL_FOLDER%\nAskAboutSave=1\nMinimize=2\n");
  Start();
  // The variable is gone before the texts are read, so they must have been expanded while the file
  // was loaded.
  unsetenv("RUVO_TEST_TOOL_FOLDER");
  EXPECT_STREQ(toolTable[0].exeName, "/opt/kit/run &F");
  EXPECT_STREQ(toolTable[0].curDir, "/opt/kit");
  EXPECT_STREQ(ToolDescription(IDM_TOOL_FIRST), "Runs /opt/kit");
  EXPECT_EQ(toolTable[0].askAboutSave, 1);
  EXPECT_EQ(toolTable[0].minimize, 2);
  // An id in the tool range without a tool and an id beyond the range both give null.
  EXPECT_EQ(ToolDescription(IDM_TOOL_FIRST + 1), nullptr);
  EXPECT_EQ(ToolDescription(IDM_TOOL_LAST + 1), nullptr);
  Close();
  EXPECT_EQ(toolTable[0].exeName, nullptr);  // freed when the loop ended
}

TEST(ToolsFile, BesideTheProgramElseInTheUsersConfiguration) {
  char pattern[] = "/tmp/ruvo-toolsfile-XXXXXX";
  // mkdtemp writes the chosen name into its argument, which is why the pattern is a writable
  // array.
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string folder = pattern;
  std::string program = folder + "/bin/ruvo";
  std::filesystem::create_directories(folder + "/bin");
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  // Copied because the pointer from getenv may not outlive the setenv below; afterwards oldConfig
  // is only compared with null.
  std::string savedConfig = oldConfig != nullptr ? oldConfig : "";
  setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
  SetModuleFileNameOverride(program.c_str());
  char path[260];

  // Success means that a path could be formed: neither file exists yet. Creating the one beside
  // the program then makes it win.
  ASSERT_EQ(ToolsFilePath(path, sizeof path), 1);
  EXPECT_EQ(std::string(path), folder + "/config/ruvo/ruvo.ini");
  std::ofstream(program + ".ini") << "[Initialize]\n";
  ASSERT_EQ(ToolsFilePath(path, sizeof path), 1);
  EXPECT_EQ(std::string(path), program + ".ini");

  // A program path cut by its buffer names no file at all.
  std::string deep = folder + "/" + std::string(250, 'd') + "/ruvo";
  SetModuleFileNameOverride(deep.c_str());
  EXPECT_EQ(ToolsFilePath(path, sizeof path), 0);

  SetModuleFileNameOverride(nullptr);
  // A variable that was unset is removed again instead of being left empty.
  if (oldConfig != nullptr) {
    setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
