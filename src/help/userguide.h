// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace lumetra {

class HelpSystem;
class Prompter;

// "&User's Guide": the guide's contents, then the topic INTRO. A refused
// contents request ends the command (the help system has said why); a
// refused jump shows "Unable to open Lumetra.hlp.".
void openUserGuide(HelpSystem &help, Prompter &prompter);

} // namespace lumetra
