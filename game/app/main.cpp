// Process entry: the engine's main runs the registered application main and
// its result becomes the process status.
#include "engine/core/KelEngine.h"

int main(int argc, char** argv) { return KEL::ToProcessStatus(KEL::Main(argc, argv)); }
