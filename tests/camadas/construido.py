#!/usr/bin/env python3
"""The layers, checked on what was configured, compiled and linked (camadas.sh reads the sources).

From the build tree, read as CMake wrote it (its file API: .cmake/api/v1/reply, generator
expressions already evaluated):
- the link graph: nothing of src/ depends on a target of tests/; a lower floor (src/platform,
  src/fiscal, src/banking) depends on no business area (the platform on neither document
  library); a business area depends on no area of the same or a higher number of areas.txt;
- the compile lines and the sources: no include folder and no source of a target of src/
  resolves into tests/; a target of the lower floors compiles with no Qt Widgets, Print Support
  or Qt SQL folder but what excecoes.txt grants it;
and from the objects the build made (nm):
- no object of the lower floors refers to a symbol of Qt Widgets (with the print dialogs of
  Print Support) or of Qt SQL, but an object all of whose sources excecoes.txt lists for it;
- no library or program of src/ refers (strongly or weakly) to a symbol that only the libraries of
  a higher floor define: an area's, only those of its own area or of a lower number (or of the
  lower floors); the lower floors', only theirs (the platform's, only the platform's);
- each call as compiled, tied to the function that makes it (chamadas.py): a window runs no
  statement and code without a window raises no message box, whatever the spelling (a macro, an
  alias, inline code); the lower floors find no code by name at run time (dlopen, dlsym, a method
  by its text) but in the files buscas.txt lists with why;
- no program of src/ holds a symbol that a library of tests/ defines, however it was linked;
and from the compiler's own record of what it read for each object (ninja -t deps): every file,
whatever its extension, generated or not, judged by the folder it lies in (in the sources or in
the build tree) as an include of the target's folder would be.

Usage: construido.py <build folder> <Qt Widgets library> <Qt SQL library> <Qt Print Support library>
"""
import concurrent.futures
import functools
import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chamadas  # noqa: E402
import janelas  # noqa: E402

ANDARES_BAIXOS = ("platform", "fiscal", "banking")
DIALOGOS_IMPRESSAO = re.compile(r"\b(QPrintDialog|QPrintPreviewDialog|QPrintPreviewWidget|QPageSetupDialog|QAbstractPrintDialog)\b")
# what a definition is: text, data, read-only, bss, small data, common (weak and unique ones are
# inline code every unit may carry)
DEFINIDOS = set("TDBRGSC")
# what a reference is: undefined, strong or weak (a weak declaration still calls what defines it)
INDEFINIDOS = set("Uwv")


def ler_excecoes(arquivo):
    excecoes = []
    with open(arquivo, encoding="utf-8") as f:
        for linha in f:
            linha = linha.split("#", 1)[0].strip()
            if not linha:
                continue
            campos = linha.split()
            if len(campos) != 4:
                sys.exit(f"{arquivo}: a linha \"{linha}\" não tem caminho, alvo, usos e cabeçalhos.")
            excecoes.append((campos[0], campos[1], set(campos[2].split(",")), campos[3]))
    return excecoes


def ler_areas(arquivo):
    nivel = {}
    with open(arquivo, encoding="utf-8") as f:
        for linha in f:
            m = re.match(r"^([a-z_]+) ([0-9]+)", linha)
            if m:
                nivel[m.group(1)] = int(m.group(2))
    return nivel


class Alvo:
    def __init__(self, dados, raiz, build):
        self.nome = dados["name"]
        self.tipo = dados["type"]
        self.id = dados["id"]
        fonte = dados["paths"]["source"]
        self.pasta = os.path.normpath(fonte)  # relative to the root
        self.pasta_build = os.path.normpath(os.path.join(build, dados["paths"]["build"]))
        self.dependencias = [d["id"] for d in dados.get("dependencies", [])]
        self.includes = []
        self.defines = []
        for g in dados.get("compileGroups", []):
            self.includes += [i["path"] for i in g.get("includes", [])]
            self.defines += [d["define"] for d in g.get("defines", [])]
        self.fontes = []       # every source, absolute
        self.compiladas = []   # the sources compiled, absolute
        for s in dados.get("sources", []):
            p = s["path"]
            p = os.path.normpath(p if os.path.isabs(p) else os.path.join(raiz, p))
            self.fontes.append(p)
            if s.get("compileGroupIndex") is not None:
                self.compiladas.append(p)
        self.artefatos = [os.path.normpath(os.path.join(build, a["path"])) for a in dados.get("artifacts", [])]
        self.ligacao = [f["fragment"] for f in dados.get("link", {}).get("commandFragments", [])
                        if f.get("role") in ("libraries", "libraryPath")]
        self.pasta_fonte_abs = os.path.join(raiz, self.pasta)
        partes = self.pasta.split(os.sep)
        self.lugar = ""   # platform, fiscal, banking, area, tests or ""
        self.area = ""
        if partes[0] == "src" and len(partes) > 1:
            if partes[1] in ANDARES_BAIXOS:
                self.lugar = partes[1]
            else:
                self.lugar = "area"
                self.area = partes[1]
        elif partes[0] == "tests":
            self.lugar = "tests"

    def descricao(self):
        return f"{self.nome} ({self.pasta})"


def ler_modelo(build):
    resposta = os.path.join(build, ".cmake", "api", "v1", "reply")
    indices = sorted(f for f in os.listdir(resposta) if f.startswith("index-")) if os.path.isdir(resposta) else []
    if not indices:
        sys.exit(f"{build}: a resposta da API de arquivos do CMake não está lá (.cmake/api/v1/reply). Configure de novo "
                 "com ./scripts/build.sh, que pede o modelo ao CMake antes de configurar.")
    with open(os.path.join(resposta, indices[-1]), encoding="utf-8") as f:
        indice = json.load(f)
    modelo = None
    for r in indice.get("reply", {}).values():
        if isinstance(r, dict) and r.get("kind") == "codemodel":
            modelo = r
    if modelo is None:
        for r in indice.get("objects", []):
            if r.get("kind") == "codemodel":
                modelo = r
    if modelo is None:
        sys.exit(f"{build}: o CMake não escreveu o modelo dos alvos (codemodel-v2).")
    with open(os.path.join(resposta, modelo["jsonFile"]), encoding="utf-8") as f:
        codemodel = json.load(f)
    raiz = codemodel["paths"]["source"]
    config = codemodel["configurations"][0]
    alvos = []
    for t in config["targets"]:
        with open(os.path.join(resposta, t["jsonFile"]), encoding="utf-8") as f:
            alvos.append(Alvo(json.load(f), raiz, build))
    return raiz, alvos


@functools.lru_cache(maxsize=None)
def real(caminho):
    return os.path.realpath(caminho)


def dentro(caminho, pasta):
    caminho = real(caminho)
    pasta = real(pasta)
    return caminho == pasta or caminho.startswith(pasta + os.sep)


def checar_grafo(raiz, alvos, nivel, excecoes, falhas):
    por_id = {t.id: t for t in alvos}
    tests = os.path.join(raiz, "tests")
    usos_alvo = {}
    for _, alvo, usos, _ in excecoes:
        usos_alvo.setdefault(alvo, set()).update(usos)
    for t in alvos:
        if t.lugar in ("", "tests") or t.tipo == "UTILITY":
            continue
        for i in t.dependencias:
            d = por_id.get(i)
            if d is None or d.tipo == "UTILITY":
                continue
            if d.lugar == "tests":
                falhas.append(f"{t.descricao()} depende de {d.descricao()}, um alvo de tests/ (grafo)")
            elif t.lugar in ANDARES_BAIXOS and (d.lugar == "area" or (t.lugar == "platform" and d.lugar in ("fiscal", "banking"))):
                falhas.append(f"{t.descricao()} depende de {d.descricao()}, de um andar acima (grafo)")
            elif (t.lugar == "area" and d.lugar == "area" and d.area != t.area and t.area in nivel and d.area in nivel
                  and nivel[d.area] >= nivel[t.area]):
                falhas.append(f"{t.descricao()} depende de {d.descricao()}, fora do desenho das áreas "
                              f"(tests/camadas/areas.txt) (grafo)")
        for inc in t.includes:
            if dentro(inc, tests):
                falhas.append(f"{t.descricao()} compila com a pasta {inc}, de tests/ (pastas de inclusão)")
        for f in t.fontes:
            if dentro(f, tests):
                falhas.append(f"{t.descricao()} compila {f}, de tests/ (fontes)")
        if t.lugar in ANDARES_BAIXOS:
            permitidos = usos_alvo.get(t.nome, set())
            # the exceptions' targets compile over the upper floors' precompiled header (its folders
            # hold every module): what they use is read from their definitions and their objects
            for inc in ([] if t.nome in usos_alvo else t.includes):
                m = re.search(r"/Qt(Widgets|PrintSupport|Sql)$", inc)
                if m:
                    uso = "sql" if m.group(1) == "Sql" else "widgets"
                    if uso not in permitidos:
                        falhas.append(f"{t.descricao()} compila com a pasta {inc} (pastas de inclusão)")
            for d in t.defines:
                m = re.match(r"QT_(WIDGETS|PRINTSUPPORT|SQL)_LIB$", d)
                if m:
                    uso = "sql" if m.group(1) == "SQL" else "widgets"
                    if uso not in permitidos:
                        falhas.append(f"{t.descricao()} compila com {d} (definições)")


LINHA_NM = re.compile(r"^(.*?):\s*(?:[0-9a-fA-F]+\s+)?([A-Za-z?])\s+(\S+)$")


def nm(arquivos, *opcoes):
    """{file: [(type, symbol)]} for object files or archives (archive members as "<archive>:<member>")."""
    saida = {}
    arquivos = [a for a in arquivos if os.path.exists(a)]
    for i in range(0, len(arquivos), 200):
        lote = arquivos[i:i + 200]
        r = subprocess.run(["nm", "-A", *opcoes, *lote], capture_output=True, text=True)
        if r.returncode != 0 and not r.stdout:
            sys.exit(f"nm falhou: {r.stderr.strip()}")
        for linha in r.stdout.splitlines():
            # "<file>: <value> <type> <name>" or "<file>:                  U <name>"
            m = LINHA_NM.match(linha)
            if m:
                saida.setdefault(m.group(1), []).append((m.group(2), m.group(3)))
    return saida


def simbolos_qt(biblioteca, so_dialogos=False):
    r = subprocess.run(["nm", "-D", "--defined-only", biblioteca], capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit(f"nm falhou em {biblioteca}: {r.stderr.strip()}")
    nomes = [l.split()[-1].split("@")[0] for l in r.stdout.splitlines() if l.strip()]
    if not so_dialogos:
        return set(nomes)
    claros = demangle(nomes)
    return {n for n, c in zip(nomes, claros) if DIALOGOS_IMPRESSAO.search(c)}


_CLAROS = {}


def demangle_cache(nomes):
    faltam = [n for n in nomes if n not in _CLAROS]
    for n, c in zip(faltam, demangle(faltam)):
        _CLAROS[n] = c
    return [_CLAROS[n] for n in nomes]


def demangle(nomes):
    if not nomes:
        return []
    r = subprocess.run(["c++filt"], input="\n".join(nomes) + "\n", capture_output=True, text=True)
    claros = r.stdout.splitlines()
    return claros if len(claros) == len(nomes) else list(nomes)


def objeto_de(t, fonte):
    """The object the build makes of a compiled source of <t> (CMake's naming: below the target's
    own folder as it is, else relative to the source folder, else to the build folder)."""
    base = os.path.join(t.pasta_build, "CMakeFiles", t.nome + ".dir")
    for pasta in (base, t.pasta_fonte_abs, t.pasta_build):
        if dentro(fonte, pasta):
            return os.path.join(base, os.path.relpath(fonte, pasta) + ".o")
    return None


def fontes_do_objeto(t, fonte):
    """What a compiled unit contidos: the files of a batch, the headers whose meta-object code a unit
    includes (through the batch's bridge to mocs_compilation.cpp), or the unit itself."""
    vistos = []
    fila = [fonte]
    while fila:
        f = fila.pop()
        if f in vistos:
            continue
        vistos.append(f)
        nome = os.path.basename(f)
        if re.match(r"unity_\d+_cxx\.cxx$", nome) or nome == t.nome + "_moc_no_lote.cpp" or nome == "mocs_compilation.cpp":
            try:
                with open(f, encoding="utf-8", errors="replace") as arq:
                    for linha in arq:
                        m = re.match(r'\s*#\s*include\s+"([^"]+)"', linha)
                        if m:
                            inc = m.group(1)
                            if not os.path.isabs(inc):
                                inc = os.path.join(os.path.dirname(f), inc)
                            fila.append(os.path.normpath(inc))
            except OSError:
                pass
    contidos = []
    for f in vistos:
        nome = os.path.basename(f)
        if re.match(r"unity_\d+_cxx\.cxx$", nome) or nome == t.nome + "_moc_no_lote.cpp" or nome == "mocs_compilation.cpp":
            continue
        m = re.match(r"moc_(.+)\.cpp$", nome)
        if m and not dentro(f, t.pasta_fonte_abs):
            cabecalho = [c for c in t.fontes if os.path.basename(c) == m.group(1) + ".h"]
            contidos += cabecalho if cabecalho else [f]
            continue
        contidos.append(f)
    return contidos


def checar_simbolos(raiz, alvos, nivel, excecoes, qt, falhas):
    src = os.path.join(raiz, "src")
    widgets = simbolos_qt(qt[0]) | simbolos_qt(qt[2], so_dialogos=True)
    sql = simbolos_qt(qt[1])

    def usos_da_fonte(t, f):
        if not dentro(f, src):
            return set()
        rel = os.path.relpath(os.path.realpath(f), os.path.realpath(src))
        usos = set()
        for caminho, alvo, u, _ in excecoes:
            if alvo != t.nome:
                continue
            if rel == caminho or (caminho.endswith("/") and rel.startswith(caminho)):
                usos |= u
        return usos

    # the objects of every target of src/, with what each contidos
    objetos = {}   # object -> (target, [sources])
    for t in alvos:
        if t.lugar in ("", "tests") or t.tipo not in ("STATIC_LIBRARY", "OBJECT_LIBRARY", "EXECUTABLE",
                                                      "SHARED_LIBRARY", "MODULE_LIBRARY"):
            continue
        for f in t.compiladas:
            o = objeto_de(t, f)
            if o and os.path.exists(o):
                objetos[o] = (t, fontes_do_objeto(t, f))
    tabela = nm(sorted(objetos))
    if not tabela:
        sys.exit("Nenhum objeto de src/ foi achado no build: compile antes (qvr_para_testes).")

    # who defines what, among the libraries of src/
    definidores = {}
    for o, simbolos in tabela.items():
        t = objetos[o][0]
        if t.tipo == "EXECUTABLE":
            continue
        for tipo, s in simbolos:
            if tipo in DEFINIDOS:
                definidores.setdefault(s, set()).add(t)

    def permitido(t, d):
        if d is t or d.lugar == "":
            return True
        if t.lugar == "platform":
            return d.lugar == "platform"
        if t.lugar in ANDARES_BAIXOS:
            return d.lugar in ANDARES_BAIXOS
        if t.lugar == "area":
            if d.lugar != "area":
                return True
            if d.area == t.area:
                return True
            return t.area in nivel and d.area in nivel and nivel[d.area] < nivel[t.area]
        return True

    for o in sorted(tabela):
        t, fontes = objetos[o]
        indefinidos = sorted({s for tipo, s in tabela[o] if tipo in INDEFINIDOS})
        nome_obj = f"{t.nome}: {os.path.relpath(o, os.path.join(t.pasta_build, 'CMakeFiles', t.nome + '.dir'))}"
        if t.lugar in ANDARES_BAIXOS:
            usos = None
            for f in fontes:
                u = usos_da_fonte(t, f)
                usos = u if usos is None else usos & u
            usos = usos or set()
            for modulo, conjunto, uso in (("Qt Widgets", widgets, "widgets"), ("Qt SQL", sql, "sql")):
                if uso in usos:
                    continue
                achados = [s for s in indefinidos if s in conjunto]
                if achados:
                    claros = demangle(achados[:3])
                    mais = f" e mais {len(achados) - 3}" if len(achados) > 3 else ""
                    falhas.append(f"{nome_obj} ({t.pasta}) usa {modulo}: {'; '.join(claros)}{mais} (símbolos)")
        acima = {}
        for s in indefinidos:
            ds = definidores.get(s)
            if not ds or any(permitido(t, d) for d in ds):
                continue
            for d in ds:
                acima.setdefault(d.nome, (d, []))[1].append(s)
        for nome_d in sorted(acima):
            d, ss = acima[nome_d]
            claros = demangle(ss[:3])
            mais = f" e mais {len(ss) - 3}" if len(ss) > 3 else ""
            falhas.append(f"{nome_obj} ({t.pasta}) usa o que só {d.descricao()} define, de um andar acima ou fora do "
                          f"desenho das áreas: {'; '.join(claros)}{mais} (símbolos)")
    return tabela, objetos


def ler_dependencias(build):
    """{object: [every file the compiler read for it]}, absolute, from the build's own record (ninja -t deps)."""
    r = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit(f"ninja -t deps falhou em {build}: {r.stderr.strip()}")
    deps = {}
    atual = None
    for linha in r.stdout.splitlines():
        if linha.startswith("    "):
            if atual is not None:
                atual.append(os.path.normpath(os.path.join(build, linha.strip())))
        elif linha.strip():
            atual = deps.setdefault(os.path.normpath(os.path.join(build, linha.split(": #deps", 1)[0])), [])
    return deps


def lugar_do_arquivo(arquivo, raiz, build):
    """(place, area) of a file by its folder, in the sources or in the build tree, where CMake
    writes what a folder generates: ("tests", ""), (floor, ""), ("area", name) or None."""
    for base in (raiz, build):
        if not dentro(arquivo, base):
            continue
        partes = os.path.relpath(os.path.realpath(arquivo), os.path.realpath(base)).split(os.sep)
        if partes[0] == "tests":
            return ("tests", "")
        if partes[0] == "src" and len(partes) > 2:
            return (partes[1], "") if partes[1] in ANDARES_BAIXOS else ("area", partes[1])
    return None


def pode_ler(t, lugar, area, nivel):
    if lugar == "tests":
        return False
    if t.lugar == "platform":
        return lugar == "platform"
    if t.lugar in ANDARES_BAIXOS:
        return lugar in ANDARES_BAIXOS
    if lugar != "area" or area == t.area:
        return True
    return t.area in nivel and area in nivel and nivel[area] < nivel[t.area]


def checar_leituras(raiz, build, alvos, nivel, excecoes, deps, falhas):
    """Every file the compiler read for an object of src/ (headers of any extension, included
    fragments, generated headers, sources of another folder) judged by the folder it lies in."""
    src = os.path.join(raiz, "src")
    proprios = [c for c, _, _, cab in excecoes if cab == "proprios"]
    com_proprios = {a for _, a, _, cab in excecoes if cab == "proprios"}
    lidos = 0
    por_pasta = {}   # the objects of each target, wherever CMake named them below its folder
    for o, arqs in deps.items():
        m = re.match(r"^(.*/CMakeFiles/[^/]+\.dir)/", o)
        if m:
            por_pasta.setdefault(m.group(1), []).append(arqs)
    for t in alvos:
        if t.lugar in ("", "tests") or t.tipo == "UTILITY":
            continue
        vistos = set()
        for arqs in por_pasta.get(os.path.join(t.pasta_build, "CMakeFiles", t.nome + ".dir"), []):
            for arq in arqs:
                if arq in vistos:
                    continue
                vistos.add(arq)
                lugar = lugar_do_arquivo(arq, raiz, build)
                if lugar is None:
                    continue
                lidos += 1
                rel = os.path.relpath(arq, raiz) if dentro(arq, raiz) else arq
                if not pode_ler(t, lugar[0], lugar[1], nivel):
                    de = "tests/" if lugar[0] == "tests" else f"src/{lugar[1] or lugar[0]}"
                    falhas.append(f"{t.descricao()} compila lendo {rel}, de {de} (arquivos lidos)")
                elif (t.lugar in ANDARES_BAIXOS and t.nome not in com_proprios and dentro(arq, src) and any(
                        os.path.relpath(arq, src) == c or (c.endswith("/") and os.path.relpath(arq, src).startswith(c))
                        for c in proprios)):
                    falhas.append(f"{t.descricao()} compila lendo {rel}, janela ou banco da plataforma (arquivos lidos)")
    return lidos


def ler_buscas(arquivo):
    """The run-time look-ups the lower floors need: [(path under src/, {kinds})]."""
    buscas = []
    with open(arquivo, encoding="utf-8") as f:
        for linha in f:
            linha = linha.split("#", 1)[0].strip()
            if linha:
                campos = linha.split()
                if len(campos) != 2:
                    sys.exit(f"{arquivo}: a linha \"{linha}\" não tem caminho e buscas.")
                buscas.append((campos[0], set(campos[1].split(","))))
    return buscas


def checar_chamadas(raiz, build, tabela, objetos, deps, pasta_widgets, falhas):
    """A window's object runs no statement and a headless one raises no box, whatever the spelling
    (the calls as compiled: macros, aliases and inline code expanded); the lower floors find no code
    by name at run time but where buscas.txt says why."""
    src = os.path.join(raiz, "src")
    camadas = os.path.join(raiz, "tests", "camadas")
    arquivos, _codigo, _lit, janela = janelas.ler_janelas(src, pasta_widgets)
    arquivos = set(arquivos)
    fora_da_regra, _ = janelas.ler_lista(os.path.join(camadas, "caixas_fora_das_janelas.txt"))
    buscas = ler_buscas(os.path.join(camadas, "buscas.txt"))
    fontes = chamadas.Fontes()

    def rel(arq):
        return os.path.relpath(arq, src) if dentro(arq, src) else None

    def tipo(arq):
        r = rel(arq)
        if r is None or r not in arquivos:
            return None
        return "janela" if r in janela else "regra"

    def caixa_permitida(arq):
        r = rel(arq)
        return r is None or r.startswith(("platform/", "shell/")) or r in fora_da_regra

    n = 0
    a_ler = []
    for o in sorted(tabela):
        t, contidos = objetos[o]
        indefinidos = {s for tipo_s, s in tabela[o] if tipo_s in INDEFINIDOS}
        if not indefinidos:
            continue
        claros = dict(zip(sorted(indefinidos), demangle(sorted(indefinidos))))
        sql = {s for s, c in claros.items() if chamadas.EXECUCAO_SQL.search(c)}
        caixas = {s for s, c in claros.items() if chamadas.CAIXA.search(c)}
        busca = {s: k for s, c in claros.items() for k, r in chamadas.BUSCAS if r.search(c)}
        kinds = {tipo(f) for f in contidos}
        if "janela" not in kinds:
            sql = set()
        if not any(tipo(f) == "regra" and not caixa_permitida(f) for f in contidos):
            caixas = set()
        if t.lugar not in ANDARES_BAIXOS:
            busca = {}
        if sql or caixas or busca:
            a_ler.append((o, t, contidos, claros, sql, caixas, busca))
    # readelf on the objects at once, as many as the processors
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as ex:
        relocacoes = dict(zip([a[0] for a in a_ler], ex.map(chamadas.Relocacoes, [a[0] for a in a_ler])))
    for o, t, contidos, claros, sql, caixas, busca in a_ler:
        n += 1
        rel_o = relocacoes[o]
        lidos = [f for f in deps.get(o, contidos) if dentro(f, src)] or contidos

        def onde(donas):
            for d, c in zip(donas, demangle_cache(donas)):
                claras[d] = c
            return {d: chamadas.onde_definida(claras[d], lidos, fontes) for d in donas}

        claras = {}
        nome_obj = f"{t.nome}: {os.path.relpath(o, os.path.join(t.pasta_build, 'CMakeFiles', t.nome + '.dir'))}"
        for s in sorted(sql | caixas | set(busca)):
            for d, arqs in chamadas.quem_chama(rel_o, s, onde):
                if d and d not in claras:
                    claras[d] = demangle_cache([d])[0]
                quem = f"{claras[d]} ({', '.join(sorted(rel(a) or a for a in arqs)) or 'lugar não achado'})" if d else "?"
                tipos = {tipo(a) for a in arqs}
                if s in sql and tipos == {"janela"}:
                    falhas.append(f"{nome_obj} ({t.pasta}): a janela {quem} executa SQL: {claros[s]} (chamadas)")
                if s in caixas and tipos == {"regra"} and not any(caixa_permitida(a) for a in arqs):
                    falhas.append(f"{nome_obj} ({t.pasta}): o código sem janela {quem} mostra uma caixa: {claros[s]} "
                                  "(chamadas)")
                if s in busca:
                    k = busca[s]
                    listado = arqs and all(any(rel(a) == c or (c.endswith("/") and (rel(a) or "").startswith(c))
                                               for c, ks in buscas if k in ks) for a in arqs)
                    if not listado:
                        falhas.append(f"{nome_obj} ({t.pasta}): {quem} busca código pelo nome ({k}): {claros[s]}, "
                                      "fora de tests/camadas/buscas.txt (chamadas)")
    return n


def checar_programas(raiz, build, alvos, tabela, falhas):
    """No shipped program holds a test library's code, however it was linked (by target or by path)."""
    definidos_src = {s for simbolos in tabela.values() for tipo_s, s in simbolos if tipo_s not in INDEFINIDOS}
    bibliotecas = [a for t in alvos if t.lugar == "tests" and t.tipo in ("STATIC_LIBRARY", "SHARED_LIBRARY", "OBJECT_LIBRARY")
                   for a in t.artefatos]
    de_teste = set()
    for simbolos in nm(bibliotecas, "--defined-only", "-g").values():
        de_teste |= {s for tipo_s, s in simbolos if tipo_s in DEFINIDOS}
    de_teste -= definidos_src
    testes = [os.path.join(raiz, "tests"), os.path.join(build, "tests")]
    programas = [t for t in alvos if t.lugar not in ("", "tests") and t.tipo == "EXECUTABLE"]
    for t in programas:
        for frag in t.ligacao:
            for p in re.findall(r"(/[^\s\"']+)", frag):
                if any(dentro(p, x) for x in testes):
                    falhas.append(f"{t.descricao()} liga {p}, de tests/ (ligação)")
    tabela_p = nm([a for t in programas for a in t.artefatos], "--defined-only")
    for t in programas:
        for a in t.artefatos:
            achados = sorted({s for _, s in tabela_p.get(a, []) if s in de_teste})
            if achados:
                claros = demangle(achados[:3])
                mais = f" e mais {len(achados) - 3}" if len(achados) > 3 else ""
                falhas.append(f"{t.descricao()} leva código de uma biblioteca de tests/: {'; '.join(claros)}{mais} "
                              "(programa)")
    return len(programas)


def pasta_widgets_de(alvos):
    for t in alvos:
        for inc in t.includes:
            if re.search(r"/QtWidgets$", inc):
                return inc
    return None


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    qt = sys.argv[2:5]
    raiz, alvos = ler_modelo(build)
    camadas = os.path.join(raiz, "tests", "camadas")
    excecoes = ler_excecoes(os.path.join(camadas, "excecoes.txt"))
    nivel = ler_areas(os.path.join(camadas, "areas.txt"))
    falhas = []
    checar_grafo(raiz, alvos, nivel, excecoes, falhas)
    tabela, objetos = checar_simbolos(raiz, alvos, nivel, excecoes, qt, falhas)
    n_objetos = len(tabela)
    deps = ler_dependencias(build)
    n_lidos = checar_leituras(raiz, build, alvos, nivel, excecoes, deps, falhas)
    pasta_widgets = pasta_widgets_de(alvos)
    if pasta_widgets is None:
        sys.exit(f"{build}: nenhum alvo compila com a pasta do Qt Widgets; as janelas não podem ser lidas.")
    n_chamadas = checar_chamadas(raiz, build, tabela, objetos, deps, pasta_widgets, falhas)
    n_programas = checar_programas(raiz, build, alvos, tabela, falhas)
    if falhas:
        for f in falhas:
            print(f)
        print(f"{len(falhas)} travessias no que foi configurado, compilado e ligado (acima). As bibliotecas de "
              "documentos e a plataforma não usam banco, janela nem as áreas de negócio; uma área só usa as de baixo; "
              "nada de src/ usa tests/.", file=sys.stderr)
        sys.exit(1)
    n_alvos = sum(1 for t in alvos if t.lugar not in ("", "tests") and t.tipo != "UTILITY")
    print(f"Camadas em ordem no build: {n_alvos} alvos de src/ (grafo, pastas e fontes), {n_objetos} objetos (símbolos), "
          f"{n_lidos} arquivos lidos pelo compilador, {n_chamadas} objetos lidos chamada a chamada, "
          f"{n_programas} programas.")


if __name__ == "__main__":
    main()
