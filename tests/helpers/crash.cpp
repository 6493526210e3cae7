// Dies of an access violation, to show that a crash ends the process.
int main() {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 0;
}
