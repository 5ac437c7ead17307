#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > boletos-esperado.tsv
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, ".."))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, mod10


print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    if len(v['NossoNumero']) > 10:
        print('\t'.join([str(n)] + [''] * 8 + ['Tamanho Máximo do Nosso Número é: 10']))
        continue
    ag, cart, nn = v['Agencia'].zfill(4), v['Carteira'], v['NossoNumero'].zfill(10)
    # modulus 10 (weights 2, 1 from the right) over agency, carteira and nosso número as held
    dv = str(mod10(ag + cart + nn))
    livre = ag + cart.zfill(3) + v['Operacao'][-7:].zfill(7) + nn + dv
    cb = codigo_barras('643', v['Vencimento'], v['ValorDocumento'], livre)
    print('\t'.join([str(n), nn, dv, nn + '-' + dv, ag + '/' + v['CodigoCedente'], cart, livre, cb, linha_digitavel(cb), '']))
