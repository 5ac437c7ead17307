#!/usr/bin/env python3
"""SQL in the files that define a window (read by camadas.sh).

A window file is a file under a ui/ folder, a file that declares a widget class (a class derived,
directly or through other classes of src/, from a class of Qt Widgets or a print dialog), and a
source that defines the members of one (its header of the same name declares it, or it defines
its constructor). Such a file runs no statement: no string literal of it (raw strings too, any case)
holds SQL, and its code names no QSqlQuery, QSqlQueryModel or QSqlTableModel; comments do not count.
The files of the list that only shrinks (janelas_com_sql.txt) are judged apart: each must still hold
what the rule finds (then the line goes), and the list holds no more files than it did.

Usage: janelas.py <src folder> <Qt Widgets header folder> <list that only shrinks>
Prints "<file>:<line>:<text>" per finding and, last, "janelas <n>" (the window files read).
"""
import os
import re
import sys

EXTENSOES = (".h", ".hpp", ".cpp", ".cc", ".cxx", ".inl", ".ipp", ".tpp")
DIALOGOS_IMPRESSAO = {"QPrintDialog", "QPrintPreviewDialog", "QPrintPreviewWidget", "QPageSetupDialog",
                      "QAbstractPrintDialog"}
# comments, raw strings, strings and character literals, in the order a reader meets them
LEXICO = re.compile(
    r'(?P<linha>//[^\n]*)'
    r'|(?P<bloco>/\*.*?\*/)'
    r'|(?P<cru>(?:u8|u|U|L)?R"(?P<delim>[^()\\\s"]{0,16})\((?P<conteudo_cru>.*?)\)(?P=delim)")'
    r'|(?P<texto>(?:u8|u|U|L)?"(?P<conteudo>(?:\\.|[^"\\\n])*)")'
    r"|(?P<caractere>(?<![0-9A-Za-z_])'(?:\\.|[^'\\\n]){1,8}')",
    re.S)
SQL = [re.compile(p, re.I | re.S) for p in (
    r"^\s*select\b",
    r"\bselect\b.*\bfrom\b",
    r"^\s*with\s+(recursive\s+)?\w+\s*(\([^)]*\)\s*)?as\s*\(",
    r"\binsert\s+into\b",
    r"\bupdate\s+[\w.\"]+\s+set\b",
    r"\bdelete\s+from\b",
    r"\btruncate\s+(table\s+)?[\w.\"]+",
    r"\b(create|alter|drop)\s+(temp(orary)?\s+)?(table|index|view|sequence|function|trigger|schema)\b",
    r"\block\s+table\b",
)]
CONSULTA = re.compile(r"\bQSql(Query|QueryModel|TableModel)\b")
CLASSE = re.compile(r"\b(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(?:[A-Z_][A-Z0-9_]*\s+)?(\w+)\s*(?:final\s*)?:\s*([^{;()]+)\{")


def sem_comentarios(texto):
    """The text with comments blanked (line breaks kept) and its literals: [(offset, content)]."""
    partes = []
    literais = []
    fim = 0
    for m in LEXICO.finditer(texto):
        partes.append(texto[fim:m.start()])
        if m.group("linha") is not None or m.group("bloco") is not None:
            partes.append(re.sub(r"[^\n]", " ", m.group(0)))
        else:
            partes.append(m.group(0))
            if m.group("cru") is not None:
                literais.append((m.start("conteudo_cru"), m.group("conteudo_cru")))
            elif m.group("texto") is not None:
                literais.append((m.start("conteudo"), m.group("conteudo")))
        fim = m.end()
    partes.append(texto[fim:])
    return "".join(partes), literais


def bases(lista):
    nomes = []
    for b in re.sub(r"<[^<>]*>", "", lista).split(","):
        b = re.sub(r"\b(public|protected|private|virtual)\b", "", b).strip()
        if b:
            nomes.append(b.split("::")[-1].strip())
    return nomes


def ler_janelas(src, pasta_widgets):
    """The files of src/ (relative paths), their code and literals without comments, and the window files."""
    widgets = {n for n in os.listdir(pasta_widgets) if re.match(r"^Q[A-Za-z]+$", n)} - {
        "QtWidgets", "QtWidgetsDepends", "QtWidgetsVersion"}
    widgets |= DIALOGOS_IMPRESSAO
    arquivos = []
    for raiz, pastas, nomes in os.walk(src):
        pastas.sort()
        for n in sorted(nomes):
            if n.endswith(EXTENSOES):
                arquivos.append(os.path.relpath(os.path.join(raiz, n), src))
    codigo = {}
    literais = {}
    herancas = {}   # class -> its bases, over every file
    declara = {}    # file -> the classes it declares with bases
    for a in arquivos:
        with open(os.path.join(src, a), encoding="utf-8", errors="replace") as f:
            c, l = sem_comentarios(f.read())
        codigo[a] = c
        literais[a] = l
        for m in CLASSE.finditer(c):
            herancas.setdefault(m.group(1), set()).update(bases(m.group(2)))
            declara.setdefault(a, set()).add(m.group(1))
    # the widget classes of src/: derived from Qt Widgets' or from one of them
    janelas_classes = set()
    mudou = True
    while mudou:
        mudou = False
        for classe, bs in herancas.items():
            if classe not in janelas_classes and bs & (widgets | janelas_classes):
                janelas_classes.add(classe)
                mudou = True
    janela = set()
    for a in arquivos:
        if "/ui/" in "/" + a or any(c in janelas_classes for c in declara.get(a, ())):
            janela.add(a)
    for a in arquivos:
        if a in janela or not a.endswith((".cpp", ".cc", ".cxx")):
            continue
        irmao = os.path.splitext(a)[0] + ".h"
        if irmao in janela and any(c in janelas_classes for c in declara.get(irmao, ())):
            janela.add(a)
            continue
        for m in re.finditer(r"\b(\w+)::(\w+)\s*\(", codigo[a]):
            if m.group(1) == m.group(2) and m.group(1) in janelas_classes:
                janela.add(a)
                break
    return arquivos, codigo, literais, janela


def ler_lista(lista):
    """A list that only shrinks: its files (paths under src/) and its stated maximum (None when unsaid)."""
    listados = []
    maximo = None
    with open(lista, encoding="utf-8") as f:
        for linha in f:
            m = re.match(r"^#\s*no máximo:\s*(\d+)", linha)
            if m:
                maximo = int(m.group(1))
            linha = linha.split("#", 1)[0].strip()
            if linha:
                listados.append(linha)
    return listados, maximo


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    src, pasta_widgets, lista = sys.argv[1:4]
    arquivos, codigo, literais, janela = ler_janelas(src, pasta_widgets)

    achados = {}
    for a in sorted(janela):
        c = codigo[a]
        linhas = []
        for off, conteudo in literais[a]:
            for r in SQL:
                m = r.search(conteudo)
                if m:
                    pos = off + m.start() + len(m.group(0)) - len(m.group(0).lstrip())
                    linhas.append((c.count("\n", 0, pos) + 1, re.sub(r"\s+", " ", conteudo.strip())[:100]))
                    break
        for m in CONSULTA.finditer(c):
            n = c.count("\n", 0, m.start()) + 1
            linhas.append((n, c.splitlines()[n - 1].strip()[:100]))
        if linhas:
            achados[a] = sorted(set(linhas))

    # the list that only shrinks
    listados, maximo = ler_lista(lista)
    nome_lista = "tests/camadas/" + os.path.basename(lista)
    if maximo is None:
        print(f"{nome_lista}:1:a lista não diz quantos arquivos pode ter (\"# no máximo: N\")")
    elif len(listados) > maximo:
        print(f"{nome_lista}:1:{len(listados)} arquivos, mais que os {maximo} que a lista pode ter: ela só diminui")
    elif len(listados) < maximo:
        print(f"{nome_lista}:1:{len(listados)} arquivos: baixe o máximo para {len(listados)} (a lista só diminui)")
    for a in listados:
        if a not in codigo:
            print(f"{nome_lista}:1:{a} não existe mais: tire a linha e baixe o máximo")
        elif a not in achados:
            print(f"{nome_lista}:1:{a} não tem mais SQL: tire a linha e baixe o máximo")
    for a in sorted(achados):
        if a in listados:
            continue
        for n, t in achados[a]:
            print(f"{a}:{n}:{t}")
    print(f"janelas {len(janela)}")


if __name__ == "__main__":
    main()
