#pragma once

// From the cleared screen to the end of the one job.
void MainFlow();

// Runs the one job that Format and Command name.
void DispatchJob();
