#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > esperado.tsv
import datetime, sys

def resto11(doc, maior):
    soma, peso = 0, 2
    for ch in reversed(doc):
        soma += int(ch) * peso
        peso = 2 if peso == maior else peso + 1
    return soma % 11

def mod10(doc):
    soma, peso = 0, 2
    for ch in reversed(doc):
        p = int(ch) * peso
        soma += p // 10 + p % 10
        peso = 1 if peso == 2 else 2
    d = 10 - soma % 10
    return 0 if d > 9 else d

def linha(cb):
    def campo(s):
        return s[:5] + '.' + s[5:] + str(mod10(s))
    return ' '.join([campo(cb[0:4] + cb[19:24]), campo(cb[24:34]), campo(cb[34:44]), cb[4], cb[5:19]])

OPERACAO = {'01': '21', '04': '21', '02': '41', '05': '41', '06': '31', 'I': '51'}
linhas = open(sys.argv[1] if len(sys.argv) > 1 else 'boletos.tsv', encoding='utf-8').read().splitlines()
cols = linhas[0].split('\t')
print('Linha\tNossoNumero\tDigito\tCampoNossoNumero\tCampoCodigoCedente\tCampoCarteira\tCampoLivre\tCodigoBarras\tLinhaDigitavel\tErro')
for n, l in enumerate(linhas[1:], start=2):
    v = dict(zip(cols, l.split('\t')))
    ag, conta, dig = v['Agencia'].zfill(4), v['Conta'].zfill(7), v['ContaDigito']
    nn = v['NossoNumero'].zfill(7)
    cart = v['Carteira'].zfill(2)
    r = resto11(nn, 8)
    dv = 0 if r <= 1 else 11 - r
    op = OPERACAO.get(cart, cart)
    livre = ag + conta + dig[:1] + nn + str(dv) + op + '000'
    venc = datetime.date.fromisoformat(v['Vencimento'])
    fator = '%04d' % ((venc - datetime.date(2000, 7, 3)).days % 9000 + 1000)
    cents = round(float(v['ValorDocumento']) * 100)
    sem = '0049' + fator + '%010d' % cents + livre
    r = resto11(sem, 9)
    d = 1 if r in (0, 1, 10) else 11 - r
    cb = sem[:4] + str(d) + sem[4:]
    print('\t'.join([str(n), nn, str(dv), nn + '-' + str(dv), ag + ' / ' + conta + '-' + dig, op, livre, cb, linha(cb), '']))
