// Linked with the whole of one library and only what that library links: a call it makes
// into a library it does not link is then an undefined reference, not a surprise in the app.
int main() {
    return 0;
}
