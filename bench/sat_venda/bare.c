/* The floor: the simulator's sale function called from a bare C caller. */
#include <dlfcn.h>
#include <stddef.h>

typedef const char *(*enviar_fn)(int, const char *, const char *);

static void *g_lib;
static enviar_fn g_enviar;

int bare_abrir(const char *arquivo)
{
    g_lib = dlopen(arquivo, RTLD_NOW | RTLD_LOCAL);
    if (!g_lib)
        return 0;
    g_enviar = (enviar_fn)dlsym(g_lib, "EnviarDadosVenda");
    return g_enviar != NULL;
}

const char *bare_enviar(int sessao, const char *codigo, const char *dados) { return g_enviar(sessao, codigo, dados); }
