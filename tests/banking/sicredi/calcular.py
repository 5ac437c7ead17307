#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > esperado.tsv
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from digitos import CABECALHO, asbace, codigo_barras, ler_casos, linha_digitavel, mod10, resto11

print(CABECALHO)
for n, v in ler_casos(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "boletos.tsv")):
    ag, posto, cod = v['Agencia'], v['AgenciaDigito'].zfill(2), v['CodigoCedente'].zfill(5)
    nn = v['NossoNumero'].zfill(5)
    yy = v['DataDocumento'][2:4]
    geracao = '2'
    r = resto11(ag + posto + cod + yy + geracao + nn[-5:])
    dv = 0 if r <= 1 else 11 - r
    modal = v.get('Modalidade', '').strip()[:1] or '1'
    livre = modal + '1' + yy + geracao + nn[-5:] + str(dv) + ag.zfill(4) + posto + cod + '10'
    r = resto11(livre)
    livre += str(0 if r <= 1 else 11 - r)
    cb = codigo_barras('748', v['Vencimento'], v['ValorDocumento'], livre)
    print('\t'.join([str(n), nn, str(dv), '%s/%s%s-%d' % (yy, geracao, nn[-5:], dv), '%s.%s.%s' % (ag, posto, cod), v['Carteira'],
                     livre, cb, linha_digitavel(cb), '']))
