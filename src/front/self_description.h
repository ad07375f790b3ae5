#pragma once

// "kelvaro --help" and "kelvaro --version", exactly so and alone: the answer
// goes to standard output as plain lines, the screen left as it is. Gives
// whether the command line was one of them.
bool AnsweredAlone();
