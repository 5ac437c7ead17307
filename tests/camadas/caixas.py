#!/usr/bin/env python3
"""Message boxes raised outside the windows (a test of its own, camadas_caixas).

A headless unit asks its questions and tells its refusals through what its caller gives it; a box
raised from a file that defines no window (janelas.py says which those are) is a unit that cannot
run without a screen. The files that still do are the list that only shrinks
(caixas_fora_das_janelas.txt): each must still raise one (then its line goes and the maximum drops),
no other file may start, and the list holds exactly its maximum.

Usage: caixas.py <src folder> <Qt Widgets header folder> <list that only shrinks>
Exits 1 naming each finding, 0 when the tree keeps the list.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import janelas  # noqa: E402

CAIXA = re.compile(
    r"\b(?:(?:funcoes|UFuncoesMensagens)::(?:Alerta|Aviso|Erro|Pergunta|Confirma|perguntaSim|perguntaNao|Informacao)"
    r"|QMessageBox::(?:information|warning|critical|question|about)"
    r"|platform::showMessage)\s*\(")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    src, pasta_widgets, lista = sys.argv[1:4]
    arquivos, codigo, _literais, janela = janelas.ler_janelas(src, pasta_widgets)
    achados = {}
    for a in arquivos:
        if a in janela or not a.endswith((".cpp", ".cc", ".cxx")):
            continue
        # the platform and the shell are where the boxes themselves live
        if a.startswith(("platform/", "shell/")):
            continue
        m = CAIXA.search(codigo[a])
        if m:
            achados[a] = codigo[a].count("\n", 0, m.start()) + 1
    listados, maximo = janelas.ler_lista(lista)
    nome = "tests/camadas/" + os.path.basename(lista)
    falhas = []
    if maximo is None:
        falhas.append(f"{nome}:1:a lista não diz quantos arquivos pode ter (\"# no máximo: N\")")
    elif len(listados) != maximo:
        falhas.append(f"{nome}:1:{len(listados)} arquivos para o máximo {maximo}: a lista só diminui, e o máximo com ela")
    for a in listados:
        if a not in codigo:
            falhas.append(f"{nome}:1:{a} não existe mais: tire a linha e baixe o máximo")
        elif a not in achados:
            falhas.append(f"{nome}:1:{a} não mostra mais caixas: tire a linha e baixe o máximo")
    for a in sorted(achados):
        if a not in listados:
            falhas.append(f"{a}:{achados[a]}:caixa de mensagem fora de uma janela (pergunte por quem chama a unidade)")
    for f in falhas:
        print(f)
    if falhas:
        return 1
    print(f"Caixas fora das janelas: {len(achados)} arquivos, os da lista que só diminui.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
