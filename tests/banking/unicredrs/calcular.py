#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > boletos-esperado.tsv (also for ../unicredes: calcular.py es).
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, ".."))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, preenchido, resto11

es = len(sys.argv) > 1 and sys.argv[1] == 'es'
pasta = os.path.join(aqui, '..', 'unicredes') if es else aqui
banco, nome = ('136', 'UNICRED DO BRASIL') if es else ('091', 'UNICRED')
largura_conta, largura_carteira, maior = (10, 2, 9) if es else (7, 3, 7)


print(CABECALHO)
for n, v in ler_casos(os.path.join(pasta, 'boletos.tsv')):
    ag, conta, cart = preenchido(v['Agencia'], 4), preenchido(v['Conta'], largura_conta), preenchido(v['Carteira'], largura_carteira)
    agdig, contadig = v.get('AgenciaDigito', ''), v.get('ContaDigito', '')
    nn = v['NossoNumero'].zfill(10)
    # modulo 11 from the right, weights 2 up to 7 (RS) or 9 (ES); remainders 0 and 1 give 0
    doc = nn if es else cart.zfill(3)[1:3] + nn
    r = resto11(doc, maior)
    dv = '0' if r <= 1 else str(11 - r)
    caixa_nn = nn + '-' + dv if es else cart.zfill(3)[1:3] + '/' + nn + '-' + dv
    caixa_ced = ag + '-' + agdig + '/' + conta + '-' + contadig
    numero_conta = str(int('0' + ''.join(c for c in conta + contadig if c.isdigit())))
    if len(numero_conta) > 10:
        erro = 'Conta %s-%s não cabe nas 10 posições do código de barras do banco %s' % (conta, contadig, nome)
        print('\t'.join([str(n)] + [''] * 8 + [erro]))
        continue
    livre = ''.join(c for c in ag if c.isdigit()).zfill(4) + numero_conta.zfill(10) + nn + dv
    cb = codigo_barras(banco, v['Vencimento'], v['ValorDocumento'], livre)
    print('\t'.join([str(n), nn, dv, caixa_nn, caixa_ced, cart, livre, cb, linha_digitavel(cb), '']))
