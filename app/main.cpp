#include <cstdio>

int main() {
    std::puts("Varnel OLED Lab");
    return 0;
}
