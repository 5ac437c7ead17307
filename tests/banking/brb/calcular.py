#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > esperado.tsv
import datetime, sys

def mod10(doc):
    soma, peso = 0, 2
    for ch in reversed(doc):
        p = int(ch) * peso
        soma += p - 9 if p > 9 else p
        peso = 1 if peso == 2 else 2
    r = soma % 10
    return 0 if r == 0 else 10 - r

def resto11(doc, maior):
    soma, peso = 0, 2
    for ch in reversed(doc):
        soma += int(ch) * peso
        peso = 2 if peso == maior else peso + 1
    return soma % 11

def asbace(doc):
    d1 = mod10(doc)
    while True:
        r = resto11(doc + str(d1), 7)
        if r == 1:
            d1 = (d1 + 1) % 10
            continue
        return '%d%d' % (d1, 0 if r == 0 else 11 - r)

def linha(cb):
    def campo(s):
        return s[:5] + '.' + s[5:] + str(mod10(s))
    return ' '.join([campo(cb[0:4] + cb[19:24]), campo(cb[24:34]), campo(cb[34:44]), cb[4], cb[5:19]])

linhas = open(sys.argv[1] if len(sys.argv) > 1 else 'boletos.tsv', encoding='utf-8').read().splitlines()
cols = linhas[0].split('\t')
print('Linha\tNossoNumero\tDigito\tCampoNossoNumero\tCampoCodigoCedente\tCampoCarteira\tCampoLivre\tCodigoBarras\tLinhaDigitavel\tErro')
for n, l in enumerate(linhas[1:], start=2):
    v = dict(zip(cols, l.split('\t')))
    ag, conta, dig, modal = v['Agencia'].zfill(3), v['Conta'].zfill(6), v['ContaDigito'], v['Modalidade']
    nn = v['NossoNumero'].zfill(12)
    cart = v['Carteira'].zfill(3)
    # the nosso número's own digit is the base modulo 11 over carteira and nosso número
    r = resto11(cart + nn, 9)
    dv = 0 if r <= 1 else 11 - r
    chave = '000' + ag + conta + dig + modal + str(int(nn)).zfill(6) + '070'
    chave += asbace(chave)
    c = str(int(conta)).zfill(6)
    grupos = []
    while len(c) > 3:
        grupos.insert(0, c[-3:])
        c = c[:-3]
    grupos.insert(0, c)
    box = '000-' + ag + '.' + '.'.join(grupos) + '-' + dig
    venc = datetime.date.fromisoformat(v['Vencimento'])
    fator = '%04d' % ((venc - datetime.date(2000, 7, 3)).days % 9000 + 1000)
    cents = round(float(v['ValorDocumento']) * 100)
    sem = '0709' + fator + '%010d' % cents + chave
    r = resto11(sem, 9)
    d = 1 if r in (0, 1, 10) else 11 - r
    cb = sem[:4] + str(d) + sem[4:]
    print('\t'.join([str(n), nn, str(dv), chave[13:25], box, cart, chave, cb, linha(cb), '']))
