#pragma once
#include <string>

#include "texts/verdict_words.h"

// What the verdict says of a job that read nothing but FFh, once the card
// was asked (Tally.cardAnswered).

// Where the card answers: behind the job's counts, the reason to trust the FFh.
std::string CardAnswersWords();
// Where none answers: the outcome and the counts in place of the job's.
Outcome NoCardOutcome();
std::string NoCardCounts();
