// Keeps an object library valid while its folder is empty.
