#pragma once

// Takes the options before the positional arguments (each a word that
// begins with "--" and names one) into the job settings and leaves the
// arguments without them; refuses the command line at one it cannot take.
void TakeLeadingOptions();

// Once the command is known: a burn reads each cell once, in its verify,
// and refuses --reads=N.
void CheckLeadingOptionsFitTheJob();
