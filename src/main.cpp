#include <cstdio>

int main(int argc, char** argv) {
    std::puts("澡堂美食坊");
    return 0;
}
