#include "core/program_arguments.h"

namespace mokuza {

Utf8Arguments::Utf8Arguments(int argc, char** argv) : text_(argv, argv + argc) {
    for (auto& argument : text_) pointers_.push_back(argument.data());
    pointers_.push_back(nullptr);
}

// POSIX streams carry bytes as they are already.
void UseUtf8StandardStreams() {}

}  // namespace mokuza
