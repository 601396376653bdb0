#include <cstdio>

int main() {
    std::puts("Vistrel");
    return 0;
}
