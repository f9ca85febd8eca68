#pragma once

class ZRFamilyRegistry;
class ZRFile;
class ZRNodeMgr;
class ZREditFrame;

// The program editor's registration with the shell: opening a source at a line, telling its frames,
// the motion library bar, and the nodes of source and header files, which open the editor.
void RegisterProgramEditor(ZRFamilyRegistry& families);

// The editor of the project file, opened on its working copy when none is open, bound to the
// file's node (or none), brought to the front, its caret at the start of the line (from 1; 0 leaves
// it). Null when the working copy cannot be made or read (shown).
ZREditFrame* OpenProgramEditor(ZRFile& file, ZRNodeMgr* node, int line);
// The open editor of the file, or null.
ZREditFrame* FindProgramEditor(const ZRFile& file);
