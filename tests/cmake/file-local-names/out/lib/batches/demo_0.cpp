#include "../../../src/First.cpp"
#include "../../../src/Second.cpp"
