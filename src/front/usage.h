/*
 * Shows the command forms when fewer than four arguments are given.
 */
#pragma once

void ShowUsage();
