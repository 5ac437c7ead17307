"""Who calls what inside a compiled object (read by construido.py).

A library of the tree is one batch of all its sources, windows and rules together, so an object's
references alone do not say which file makes a call. The relocations do: each reference sits in a
function (its section and offset, readelf), and the function is found in the source that defines it
by its class or, for a free function, by its definition (the object's sources and the headers the
compiler read for it). A call the reading cannot place is left unjudged rather than guessed.
"""
import bisect
import os
import re
import subprocess

# What runs a statement: Qt SQL's and libpq's calls and our layers' that take the statement's text.
# The headless classes a window sits over run theirs through these; a window never calls them.
EXECUCAO_SQL = re.compile(
    r"^(?:QSqlQuery::(?:exec|execBatch|prepare)\(|QSqlQuery::QSqlQuery\(QString const&"
    r"|QSqlDatabase::exec\(|QSqlQueryModel::setQuery\("
    r"|PQ(?:exec|execParams|prepare|execPrepared|sendQuery|sendQueryParams|sendPrepare|sendQueryPrepared)$"
    r"|pgdireto::(?:Executa\w*|Percorrer|Preparar)\(|funcoes::(?:Executa|ExecuteSQL|ValorSQL)\()")
# What raises a message box: Qt's boxes and input dialogs and the program's own message functions.
CAIXA = re.compile(
    r"^(?:QMessageBox::|QInputDialog::get|platform::showMessage\("
    r"|(?:funcoes|UFuncoesMensagens)::(?:Alerta|Aviso|Erro|Pergunta|Confirma|perguntaSim|perguntaNao|Informacao)\()")
# What finds code by a name at run time: a symbol of a loaded library, a method or slot by its text.
BUSCAS = (
    ("dlopen", re.compile(r"^(?:dlopen|dlmopen)$")),
    ("dlsym", re.compile(r"^(?:dlsym|dlvsym)$")),
    ("QLibrary", re.compile(r"^QLibrary::(?:resolve|load)\(")),
    ("invokeMethod", re.compile(r"^(?:QMetaObject::invokeMethod(?:Impl)?\(QObject\*, char const\*"
                                r"|QMetaMethod::invoke|QMetaObject::indexOf(?:Method|Slot|Signal)\()")),
)

SUFIXO_LOCAL = re.compile(r"(?:\.(?:cold|part|isra|constprop|lto_priv|localalias)(?:\.\d+)?)+$")
PREFIXOS = ("non-virtual thunk to ", "virtual thunk to ", "covariant return thunk to ")


def componentes(claro):
    """The scope of a demangled function down to the function that holds its code: ["A", "B", "f"]
    for "A::B::f(int)::{lambda()#1}::operator()() const"; None when it cannot be read."""
    for p in PREFIXOS:
        if claro.startswith(p):
            claro = claro[len(p):]
    # a lambda handed to the library (std::function's handler, a slot object): the function that
    # wrote it stands inside the template's arguments
    k = claro.find("::{lambda")
    if claro.startswith(("std::", "QtPrivate::")) and k > 0:
        fim = k
        while claro[:fim].endswith(" const"):
            fim -= len(" const")
        if claro[fim - 1] != ")":
            return None
        prof = 0
        j = fim - 1
        while j >= 0:
            prof += {")": 1, "(": -1}.get(claro[j], 0)
            if prof == 0:
                break
            j -= 1
        prof = 0
        while j > 0:
            c = claro[j - 1]
            if c == ">":
                prof += 1
            elif c == "<":
                if prof == 0:
                    break
                prof -= 1
            elif c in " ," and prof == 0:
                break
            j -= 1
        claro = claro[j:fim]
    partes = []
    atual = []
    prof = 0
    i = 0
    while i < len(claro):
        c = claro[i]
        if claro.startswith("operator", i) and prof == 0 and not atual:
            return partes + ["operator"] if partes else None
        if c in "<({[":
            prof += 1
        elif c in ">)}]":
            prof -= 1
            if prof < 0:
                return None
        if prof == 0 and claro.startswith("::", i):
            partes.append("".join(atual))
            atual = []
            i += 2
            continue
        atual.append(c)
        i += 1
    partes.append("".join(atual))
    saida = []
    for p in partes:
        nome = re.sub(r"<.*>", "", p.split("(", 1)[0]).strip()
        if p.startswith("{lambda"):
            break
        if p.startswith("(anonymous"):
            continue
        saida.append(nome)
        if "(" in p:   # the first one with its parameters holds the code
            break
    return saida or None


_DEFINICOES = {}


def definicao(nome, classe):
    """A definition of <classe>::<nome> (or of the free function <nome>): its parameters, then its body."""
    chave = (nome, classe)
    if chave not in _DEFINICOES:
        qual = rf"\b{re.escape(classe)}\s*::\s*" if classe else r"(?<![\w:.>])"
        _DEFINICOES[chave] = re.compile(
            qual + re.escape(nome) + r"\s*\((?:[^;{}()]++|\([^()]*+\))*+\)\s*(?:(?:const|noexcept|override|final)\s*)*"
            r"(?:->[^{;]*+)?(?::[^{;]*+)?\{")
    return _DEFINICOES[chave]


class Fontes:
    """The text of the files an object was compiled from, and which classes each declares."""
    CLASSE = re.compile(r"\b(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(?:[A-Z_][A-Z0-9_]*\s+)?(\w+)\s*(?:final\s*)?[:{]")

    def __init__(self):
        self._texto = {}
        self._classes = {}

    def texto(self, arquivo):
        if arquivo not in self._texto:
            try:
                with open(arquivo, encoding="utf-8", errors="replace") as f:
                    self._texto[arquivo] = f.read()
            except OSError:
                self._texto[arquivo] = ""
        return self._texto[arquivo]

    def classes(self, arquivo):
        if arquivo not in self._classes:
            self._classes[arquivo] = set(self.CLASSE.findall(self.texto(arquivo)))
        return self._classes[arquivo]

    def define(self, arquivo, nome, classe):
        if nome.lstrip("~") not in self.texto(arquivo) or (classe and classe not in self.texto(arquivo)):
            return False
        # the text as written: a definition inside a comment is rare enough, and stripping every
        # header the compiler read costs more than the whole reading of the calls
        return definicao(nome, classe).search(self.texto(arquivo)) is not None


def onde_definida(claro, arquivos, fontes):
    """The files among `arquivos` that define the function `claro` (demangled)."""
    c = componentes(claro)
    if not c:
        return []
    if c[-1] == "operator":
        return [a for a in arquivos if c[-2] in fontes.classes(a)] if len(c) > 1 else []
    nome = c[-1]
    # a member: defined out of line in one file, else inside its class's declaration
    for classe in reversed([e for e in c[:-1] if e and any(e in fontes.classes(a) for a in arquivos)]):
        fora = [a for a in arquivos if fontes.define(a, nome, classe)]
        if fora:
            return fora
        achados = [a for a in arquivos if classe in fontes.classes(a)]
        if achados:
            return achados
    return [a for a in arquivos if fontes.define(a, nome, "")]


SECAO = re.compile(r"^\s*\[\s*(\d+)\]\s+(\S*)\s+\S+\s+[0-9a-f]+\s+([0-9a-f]+)\s+[0-9a-f]+\s+[0-9a-f]+\s*\S*\s+(\d+)\s+(\d+)\s+\d+$")
RELOCACOES = re.compile(r"^Relocation section '[^']*' at offset 0x([0-9a-f]+)")


class Relocacoes:
    """The references of an object, each tied to the function (mangled) that holds it."""

    def __init__(self, objeto):
        r = subprocess.run(["readelf", "-rsSW", objeto], capture_output=True, text=True)
        secoes_off = {}       # offset of a section -> the section its relocations apply to
        self._funcoes = {}    # section index -> sorted [(start, end, name)]
        self._por_simbolo = {}  # symbol, its local parts folded in -> [(section, offset)]
        alvo = None
        for linha in r.stdout.splitlines() if r.returncode == 0 else []:
            campos = linha.split()
            if len(campos) >= 5 and campos[2].startswith("R_"):
                self._por_simbolo.setdefault(campos[4], []).append((alvo, int(campos[0], 16)))
            elif len(campos) == 8 and campos[3] == "FUNC" and campos[6].isdigit():
                ini = int(campos[1], 16)
                # readelf writes a size past 99,999 bytes in hexadecimal
                tamanho = int(campos[2], 16) if campos[2].startswith("0x") else int(campos[2])
                self._funcoes.setdefault(int(campos[6]), []).append((ini, ini + tamanho, campos[7]))
            elif linha.startswith("Relocation section"):
                m = RELOCACOES.match(linha)
                alvo = secoes_off.get(int(m.group(1), 16)) if m else None
            elif linha.startswith("  ["):
                m = SECAO.match(linha)
                if m:
                    secoes_off[int(m.group(3), 16)] = int(m.group(5))
        for f in self._funcoes.values():
            f.sort()
        self._inicios = {k: [i for i, _, _ in f] for k, f in self._funcoes.items()}
        self._partes = {}
        for simbolo in self._por_simbolo:
            base = SUFIXO_LOCAL.sub("", simbolo)
            if base != simbolo:
                self._partes.setdefault(base, []).append(simbolo)

    def _dona(self, secao, off):
        inicios = self._inicios.get(secao)
        if not inicios:
            return None
        i = bisect.bisect_right(inicios, off) - 1
        if i >= 0:
            ini, fim, nome = self._funcoes[secao][i]
            if ini <= off < fim:
                return SUFIXO_LOCAL.sub("", nome)
        return None

    def chamadoras(self, funcao):
        """The functions that refer to `funcao` (a symbol, or one of its local parts: .cold, .part...);
        None stands for a reference outside any function."""
        return {self._dona(secao, off) for s in [funcao, *self._partes.get(funcao, [])]
                for secao, off in self._por_simbolo.get(s, ())}


def quem_chama(rel, simbolo, onde, niveis=3):
    """[(function, [files])]: the functions of our sources that call `simbolo`, through the inline
    code of outside headers (an overload of Qt's calling another) up to `niveis` calls away.
    `onde(functions)` gives the files defining each; a function none defines stays with []."""
    saida = []
    vistos = set()
    fila = rel.chamadoras(simbolo)
    for _ in range(niveis):
        fila = {d for d in fila if d not in vistos}
        vistos |= fila
        achados = onde(sorted(d for d in fila if d))
        proxima = set()
        for d in sorted(fila, key=str):
            arqs = achados.get(d, []) if d else []
            if arqs or d is None:
                saida.append((d, arqs))
            else:
                proxima.add(d)
        if not proxima:
            return saida
        chamadoras = set()
        for d in proxima:
            c = rel.chamadoras(d)
            if c:
                chamadoras |= c
            else:
                saida.append((d, []))
        fila = chamadoras
    saida += [(d, []) for d in sorted(fila, key=str) if d not in vistos]
    return saida
