#pragma once
// Shared documents and the settings row, exchanged at their places of the sync pass.
#include "sync/run_context.h"

namespace quelvo::sync {

void push_documents(RunContext& run);
void pull_documents(RunContext& run);
void push_settings(RunContext& run);
void pull_settings(RunContext& run);

}  // namespace quelvo::sync
