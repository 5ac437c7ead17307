#include "sales/print/boletos_venda.h"

#include "banking/core/modelo/enums.h"
#include "cash/contexto_caixa.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"
#include "shell/mensagens.h"

#include <QRegularExpression>

namespace UFuncoesVendas {

namespace {

QString Bo(const char* t) { return QString::fromUtf8(t); }

// An instruction code of exactly two characters: zero-filled when shorter, cut when longer.
QString instrucao(const QString& codigo)
{
    const QString t = codigo.trimmed();
    return t.size() >= 2 ? t.left(2) : QString(2 - t.size(), u'0') + t;
}

TDateTime dia(const QDate& d) { return d.isValid() ? TDateTime::fromQDate(d) : TDateTime(); }

}  // namespace

void PreencherBoletos(RIDOzBoleto& boleto, const Registro& b, const QString& nomeBanco, const std::vector<Registro>& titulos,
                      TDateTime agora)
{
    boleto.ListadeBoletos().Clear();
    const QString cobranca = Bo("cob") + QString(nomeBanco).remove(u' ');
    const int membro = MembroPorNome<RIDOzTipoCobranca>(cobranca);
    boleto.Banco().setTipoCobranca(membro < 0 ? cobNenhum : membro);
    RIDOzCedente& c = boleto.Cedente();
    c.setTipoInscricao(b.Texto(Bo("cedente_pessoa")).trimmed().toUpper() == QLatin1String("F") ? pFisica : pJuridica);
    c.DigitoVerificadorAgenciaConta = Bo("0");
    c.setAgencia(b.Texto(Bo("cedente_numero_agencia")));
    c.AgenciaDigito = b.Texto(Bo("cedente_digito_agencia"));
    c.setConta(b.Texto(Bo("cedente_numero_conta")));
    c.ContaDigito = b.Texto(Bo("cedente_digito_conta"));
    c.Convenio = b.Texto(Bo("cedente_codigo_convenio"));
    c.CodigoCedente = b.Texto(Bo("cedente_codigo"));
    c.Cidade = b.Texto(Bo("cedente_nome_cidade"));
    c.UF = b.Texto(Bo("cedente_nome_estado"));
    if (!b.Texto(Bo("cedente_cpf_cnpj")).trimmed().isEmpty()) c.setCNPJCPF(b.Texto(Bo("cedente_cpf_cnpj")));
    c.Bairro = b.Texto(Bo("cedente_bairro"));
    c.CEP = funcoes::RetornaSomenteNumeros(b.Texto(Bo("cedente_cep")));
    c.Complemento = b.Texto(Bo("cedente_complemento"));
    c.Logradouro = b.Texto(Bo("cedente_logradouro"));
    c.Nome = b.Texto(Bo("cedente_nome"));
    c.Telefone = b.Texto(Bo("cedente_telefone"));
    c.Modalidade = b.Texto(Bo("modalidade"));
    if (boleto.VIRaBoletoFC()) {
        const int layout = MembroPorNome<RIDOzBolLayOut>(Bo("l") + b.Texto(Bo("layout")).trimmed());
        boleto.VIRaBoletoFC()->LayOut = layout < 0 ? lPadrao : RIDOzBolLayOut(layout);
    }
    const bool taxaMensal = cobranca.compare(Bo("cobBancoob"), Qt::CaseInsensitive) == 0;
    const int diasMulta = int(b.Inteiro(Bo("dias_multa")));
    for (const Registro& t : titulos) {
        RIDOzTitulo* x = boleto.CriarTituloNaLista();
        const QDate venc = t.Data(Bo("vencimento"));
        const Currency valor = t.Moeda(Bo("valor"));
        x->LocalPagamento = b.Texto(Bo("mensagem_local_pagamento"));
        x->setVencimento(dia(venc));
        x->DataDocumento = dia(t.Data(Bo("emissao")));
        x->NumeroDocumento = b.Inteiro(Bo("numero_venda")) > 0
                                 ? b.Texto(Bo("numero_venda")) + Bo("-") + t.Texto(Bo("numero_parcela"))
                                 : b.Texto(Bo("lancamento"));
        x->EspecieDoc = b.Texto(Bo("especie"));
        const QString dias = b.Texto(Bo("tipo_dias_protesto")).trimmed().toUpper();
        if (dias == QLatin1String("U")) x->setTipoDiasProtesto(diUteis);
        else if (dias == QLatin1String("C")) x->setTipoDiasProtesto(diCorridos);
        x->Aceite = b.Texto(Bo("aceite")).trimmed().toUpper() == QLatin1String("SIM") ? atSim : atNao;
        x->DataProcessamento = agora;
        x->setCarteira(b.Texto(Bo("carteira")));
        x->setNossoNumero(t.Texto(Bo("nosso_numero")));
        x->setValorDocumento(valor);
        x->setTotalParcelas(int(b.Inteiro(Bo("parcela_fim"))));
        x->setParcela(int(t.Inteiro(Bo("numero_parcela"))));
        x->OcorrenciaOriginal.Tipo = toRemessaRegistrar;
        RIDOzSacado& s = x->Sacado;
        s.NomeSacado = b.Texto(Bo("sacado_nome"));
        s.Logradouro = b.Texto(Bo("sacado_endereco"));
        s.Numero = b.Texto(Bo("sacado_numero"));
        s.Bairro = b.Texto(Bo("sacado_bairro"));
        s.Cidade = b.Texto(Bo("sacado_nome_cidade"));
        s.UF = b.Texto(Bo("sacado_nome_estado"));
        s.CEP = funcoes::RetornaSomenteNumeros(b.Texto(Bo("sacado_cep")));
        s.Complemento = b.Texto(Bo("sacado_complemento"));
        s.Email = b.Texto(Bo("sacado_email"));
        s.Fone = b.Texto(Bo("sacado_telefone"));
        s.CNPJCPF = b.Texto(Bo("sacado_cnpjcpf"));
        const QString pessoa = b.Texto(Bo("sacado_pessoa")).trimmed().toUpper();
        if (pessoa == QLatin1String("F")) s.Pessoa = pFisica;
        else if (pessoa == QLatin1String("J")) s.Pessoa = pJuridica;
        const Decimal abatimento = b.Numero(Bo("valor_porc_abatimento"));
        if (abatimento > Decimal()) {
            x->ValorAbatimento = (Decimal::fromCurrency(valor) * abatimento / 100).toCurrency();
            x->DataAbatimento = dia(venc.addDays(-b.Inteiro(Bo("dias_abatimento"))));
        }
        x->TipoDesconto = tdNaoConcederDesconto;
        const Decimal desconto = b.Numero(Bo("valor_porc_desconto"));
        if (desconto > Decimal()) {
            x->ValorDesconto = b.Logico(Bo("desconto_em_reais")) ? desconto.toCurrency()
                                                                 : (Decimal::fromCurrency(valor) * desconto / 100).toCurrency();
            x->DataDesconto = dia(venc.addDays(-b.Inteiro(Bo("dias_desconto"))));
        }
        const Decimal multa = b.Numero(Bo("valor_porc_juros_multa"));
        if (multa > Decimal() && diasMulta >= 1) {
            x->PercentualMulta = multa;
            x->DataMulta = dia(venc.addDays(diasMulta));
        }
        x->CodigoMoraJuros = taxaMensal ? cjTaxaMensal : cjValorMensal;
        if (b.Moeda(Bo("valor_juros_mora")) > Currency() && diasMulta >= 1) {
            x->ValorMoraJuros = b.Moeda(Bo("valor_juros_mora"));
            x->DataMoraJuros = dia(venc.addDays(diasMulta));
        }
        if (b.Inteiro(Bo("dias_protesto")) >= 1) x->setDataProtesto(dia(venc.addDays(b.Inteiro(Bo("dias_protesto")))));
        x->Instrucao1 = instrucao(b.Texto(Bo("instrucao1")));
        x->Instrucao2 = instrucao(b.Texto(Bo("instrucao2")));
        x->Instrucao3 = instrucao(b.Texto(Bo("instrucao3")));
        x->Mensagem = b.Texto(Bo("mensagem")).split(QRegularExpression(Bo("\r\n|\n|\r")), Qt::SkipEmptyParts);
        x->QtdePagamentoParcial = 1;
        x->TipoPagamento = tpNao_Aceita_Valor_Divergente;
        x->Verso = false;
    }
}

bool PreencherBoletosVenda(QSqlDatabase db, int numero, RIDOzBoleto& boleto, TDateTime agora)
{
    const pgdireto::Valor n = QString::number(numero);
    const Registro lote = Registro::Primeiro(db, Bo("SELECT * FROM boletos WHERE excluido = FALSE AND codigo_conta > 0 AND "
                                                    "numero_venda = $1::integer ORDER BY lancamento"),
                                             {n});
    if (!lote.Existe()) return false;
    const QString banco = Registro::Primeiro(db, Bo("SELECT nome_banco FROM contas WHERE codigo = $1::integer"),
                                             {lote.Texto(Bo("codigo_conta"))})
                              .Texto(Bo("nome_banco"));
    const auto titulos = Registro::Ler(db, Bo("SELECT r.valor, r.vencimento, r.emissao, v3.numero_parcela, r.nosso_numero FROM "
                                              "boletos b JOIN receber r ON r.boleto_referencia = b.lancamento JOIN vendas3 v3 "
                                              "ON v3.receber = r.lancamento WHERE b.numero_venda = $1::integer AND b.excluido "
                                              "= FALSE ORDER BY r.vencimento, r.lancamento"),
                                       {n});
    PreencherBoletos(boleto, lote, banco, titulos, agora);
    return true;
}

bool ImprimirBoletos(QSqlDatabase db, int numero, RIDOzBoleto& boleto)
{
    try {
        if (PreencherBoletosVenda(db, numero, boleto, TDateTime::fromQDateTime(UFuncoesCaixa::RelogioNegocio::Agora())))
            boleto.Imprimir();
        boleto.ListadeBoletos().Clear();
        return true;
    } catch (const std::exception& e) {
        funcoes::Alerta(Bo("Ocorreu um erro no momento de efetuar a impressão dos boletos. \rErro: ") +
                        funcoes::MensagemErroUsuario(e));
        boleto.ListadeBoletos().Clear();
        throw;
    }
}

}  // namespace UFuncoesVendas
