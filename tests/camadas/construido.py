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
- no library of src/ refers to a symbol that only the libraries of a higher floor define: an
  area's, only those of its own area or of a lower number (or of the lower floors); the lower
  floors', only theirs (the platform's, only the platform's).

Usage: construido.py <build folder> <Qt Widgets library> <Qt SQL library> <Qt Print Support library>
"""
import json
import os
import re
import subprocess
import sys

ANDARES_BAIXOS = ("platform", "fiscal", "banking")
DIALOGOS_IMPRESSAO = re.compile(r"\b(QPrintDialog|QPrintPreviewDialog|QPrintPreviewWidget|QPageSetupDialog|QAbstractPrintDialog)\b")
# what a definition is: text, data, read-only, bss, small data, common (weak and unique ones are
# inline code every unit may carry)
DEFINIDOS = set("TDBRGSC")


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
            excecoes.append((campos[0], campos[1], set(campos[2].split(","))))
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


def dentro(caminho, pasta):
    caminho = os.path.realpath(caminho)
    pasta = os.path.realpath(pasta)
    return caminho == pasta or caminho.startswith(pasta + os.sep)


def checar_grafo(raiz, alvos, nivel, excecoes, falhas):
    por_id = {t.id: t for t in alvos}
    tests = os.path.join(raiz, "tests")
    usos_alvo = {}
    for _, alvo, usos in excecoes:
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
            m = re.match(r"^(.*?):\s*(?:[0-9a-fA-F]+\s+)?([A-Za-z?])\s+(\S+)$", linha)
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
        for caminho, alvo, u in excecoes:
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
        indefinidos = sorted({s for tipo, s in tabela[o] if tipo == "U"})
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
        if t.tipo == "EXECUTABLE":
            continue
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
    return len(tabela)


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
    n_objetos = checar_simbolos(raiz, alvos, nivel, excecoes, qt, falhas)
    if falhas:
        for f in falhas:
            print(f)
        print(f"{len(falhas)} travessias no que foi configurado, compilado e ligado (acima). As bibliotecas de "
              "documentos e a plataforma não usam banco, janela nem as áreas de negócio; uma área só usa as de baixo; "
              "nada de src/ usa tests/.", file=sys.stderr)
        sys.exit(1)
    n_alvos = sum(1 for t in alvos if t.lugar not in ("", "tests") and t.tipo != "UTILITY")
    print(f"Camadas em ordem no build: {n_alvos} alvos de src/ (grafo, pastas e fontes), {n_objetos} objetos (símbolos).")


if __name__ == "__main__":
    main()
