#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > esperado.tsv
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from digitos import CABECALHO, asbace, codigo_barras, ler_casos, linha_digitavel, mod10, resto11

print(CABECALHO)
for n, v in ler_casos(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "boletos.tsv")):
    ag, dig, cod = v['Agencia'].zfill(4), v.get('AgenciaDigito', ''), v['CodigoCedente']
    nn = v['NossoNumero'].zfill(8)
    # the nosso número's own digit is the base modulo 11 over carteira and nosso número
    r = resto11(v['Carteira'] + nn)
    dv = 0 if r <= 1 else 11 - r
    box = ag[:4] + ('-' + dig if dig else '') + '/' + cod[:6] + '.' + cod[6:7] + '.' + cod[7:9]
    produto = '1' if v.get('ResponEmissao', 'tbCliEmite') == 'tbBancoEmite' else '2'
    livre = produto + '1' + ag[:4] + ''.join(c for c in cod if c.isdigit()).zfill(7)[:7] + nn + '40'
    livre += asbace(livre)
    cb = codigo_barras('041', v['Vencimento'], v['ValorDocumento'], livre)
    print('\t'.join([str(n), nn, str(dv), nn + '.' + asbace(nn), box, v['Carteira'], livre, cb, linha_digitavel(cb), '']))
