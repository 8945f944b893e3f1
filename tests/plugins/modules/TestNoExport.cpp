// A module that exports nothing: no plug-in can be made from it.

namespace {

[[maybe_unused]] int theOnlyValue = 1;

}  // namespace
