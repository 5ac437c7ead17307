#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > esperado.tsv
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from digitos import CABECALHO, asbace, codigo_barras, ler_casos, linha_digitavel, mod10, resto11

print(CABECALHO)
for n, v in ler_casos(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "boletos.tsv")):
    ag, cod, nn, cart = v['Agencia'].zfill(4), v['CodigoCedente'], v['NossoNumero'].zfill(7), v['Carteira']
    doc = ag[:4] + cod.zfill(10)[:10] + nn
    soma = sum(int(a) * int(b) for a, b in zip(doc, '319731973197319731973'))
    dv = 11 - soma % 11
    if dv >= 10: dv = 0
    if cart not in ('1', '3'):
        # a refused row has only its message
        print('\t'.join([str(n)] + [''] * 8 + ['Carteira Inválida.  Utilize "1" ou "3".']))
        continue
    livre = cart + ag + v.get('Modalidade', '').strip().zfill(2) + cod.strip().zfill(7)[:7] + (nn + str(dv))[:8] + '001'
    cb = codigo_barras('756', v['Vencimento'], v['ValorDocumento'], livre)
    print('\t'.join([str(n), nn, str(dv), '%s-%d' % (nn, dv), ag + '/' + cod[:-1] + '-' + cod[-1:], cart, livre, cb, linha_digitavel(cb), '']))
