#!/usr/bin/env python3
# Every setting the parameter windows write has a reader: a setting a shop ticks and nothing reads is
# a failure reported as success. The windows' declarations (the ligacoes files) name each setting's
# column; a reader is any other source file of src/ that names that column as a word of a string
# (a QStringLiteral, a statement's text). The settings with no reader are listed in sem_leitor.txt,
# each with its page and why: "pendente" (its effect is still to be built) or "sem-efeito" (the
# setting's own description gives it none, said why). The check fails on a setting with no reader
# that the list does not name, and on a listed one that has a reader now (the list only shrinks).
# Usage: leitores.py <src folder> <list>
import os, re, sys

src, lista = sys.argv[1], sys.argv[2]
declaracoes = ['cash/parametros/ligacoes.cpp', 'invoicing/config/estacao/ligacoes_nfe.cpp']
padroes = [re.compile(r'\b[A-Z]{2}\("([A-Za-z_0-9]+)", "((?:[^"\\]|\\.)*)"'),
           re.compile(r'\{"([A-Za-z_0-9]+)", "((?:[^"\\]|\\.)*)", C::')]
pagina_re = re.compile(r'^\s*\{"([^"]+)", "[^"]*", "([^"]+)",\s*$')
tabela_re = re.compile(r'static const char\* t = "([^"]+)";')

ajustes = []  # (page, column, caption)
for d in declaracoes:
    pagina = d.split('/')[0]
    with open(os.path.join(src, d), encoding='utf-8') as f:
        for linha in f:
            m = pagina_re.match(linha) or tabela_re.search(linha)
            if m and m.re is tabela_re:
                pagina = m.group(1)
                continue
            if m:
                pagina = m.group(2)
                continue
            for p in padroes:
                for m in p.finditer(linha):
                    ajustes.append((pagina, m.group(1), m.group(2)))

textos = []
for raiz, _, arquivos in os.walk(src):
    for a in arquivos:
        caminho = os.path.join(raiz, a)
        if os.path.relpath(caminho, src) in declaracoes or not a.endswith(('.cpp', '.h')):
            continue
        with open(caminho, encoding='utf-8', errors='ignore') as f:
            textos.append(f.read().lower())
# every word standing in a string or a statement's text, in one pass
corpo = '\n'.join(textos)
palavras = set(re.findall(r'["\s(,.]([a-z_0-9]+)(?=["\s),=])', corpo))
# a numbered family read by its number ("valor_debito_ate%1")
familias = set(re.findall(r'["\s(,.]([a-z_0-9]+)%\d', corpo))

def tem_leitor(coluna):
    c = coluna.lower()
    m = re.match(r'^(.*?)\d+$', c)
    return c in palavras or (m is not None and m.group(1) in familias)

sem = {}
for pagina, coluna, legenda in ajustes:
    if not tem_leitor(coluna):
        sem[(pagina.lower(), coluna.lower())] = legenda

listados = {}
with open(lista, encoding='utf-8') as f:
    for n, linha in enumerate(f, 1):
        if not linha.strip() or linha.startswith('#'):
            continue
        c = linha.rstrip('\n').split('\t')
        if len(c) < 4 or c[2] not in ('pendente', 'sem-efeito') or not c[3].strip():
            print(f'{lista}:{n}: a linha pede tabela, coluna, "pendente" ou "sem-efeito" e o porquê, separados por tabulação')
            sys.exit(1)
        listados[(c[0].lower(), c[1].lower())] = c[2]

falhas = 0
for chave, legenda in sorted(sem.items()):
    if chave not in listados:
        print(f'Ajuste sem leitor: {chave[0]}.{chave[1]} ("{legenda}") — construa o efeito que sua descrição dá, '
              f'ou explique-o em sem_leitor.txt')
        falhas += 1
for chave in sorted(listados):
    if chave not in sem:
        print(f'{chave[0]}.{chave[1]} tem leitor agora (ou não é mais um ajuste): tire-o de sem_leitor.txt')
        falhas += 1
pendentes = sum(1 for v in listados.values() if v == 'pendente')
print(f'{len(ajustes)} ajustes; {len(sem)} sem leitor, {pendentes} deles pendentes')
sys.exit(1 if falhas else 0)
