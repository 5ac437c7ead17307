#include "banking/banks/bancosafra.h"

#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "fiscal/framework/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

QString ddmmaa(TDateTime d) { return d.toString(QStringLiteral("ddMMyy")); }
QString agencia5(const RIDOzCedente &c) { return c.Agencia().right(5).rightJustified(5, u'0'); }
QString contaDigito(const RIDOzCedente &c)
{
    return c.Conta().rightJustified(8, u'0').left(8) + c.ContaDigito.rightJustified(1, u'0').left(1);
}
QString nossoNumero9(const RIDOzTitulo &t) { return t.NossoNumero().right(9).rightJustified(9, u'0'); }
QString movimento(C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }
int instrucao3(const RIDOzTitulo &t) { return LeituraRetorno::Inteiro(t.Instrucao3); }
CampoRegistro sequencia() { return Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true); }
CampoRegistro remessa3(int inicio)
{
    return Numerico(inicio, 3, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.execucao.NumeroRemessa); }, true);
}

RegistroCnab cabecalho400()
{
    RegistroCnab r{QStringLiteral("Safra 400: header"), 400, true, {}, {}};
    r.campos = {
        Fixo(1, 11, QStringLiteral("01REMESSA01")), Texto(12, 15, QStringLiteral("serviço"), [](C) { return QStringLiteral("COBRANCA"); }),
        Texto(27, 5, QStringLiteral("agência"), [](C c) { return agencia5(c.cedente); }),
        Texto(32, 9, QStringLiteral("conta"), [](C c) { return contaDigito(c.cedente); }),
        Brancos(41, 6),
        Texto(47, 30, QStringLiteral("nome do cedente"), [](C c) { return c.cedente.Nome; }),
        Fixo(77, 3, QStringLiteral("422")),
        Texto(80, 15, QStringLiteral("nome do banco"), [](C) { return QStringLiteral("BANCO SAFRA"); }),
        Texto(95, 6, QStringLiteral("data"), [](C c) { return ddmmaa(c.execucao.Agora()); }),
        Brancos(101, 291), remessa3(392), Fixo(395, 6, QStringLiteral("000001")),
    };
    return r;
}

// The fine, for a registration with the fine instruction 16; the abatement otherwise.
QString multaOuAbatimento(C c)
{
    const RIDOzTitulo &t = *c.titulo;
    const bool multa = movimento(c) == QLatin1String("01") && t.PercentualMulta > Decimal() &&
                       (t.Instrucao1.left(2) == QLatin1String("16") || t.Instrucao2.left(2) == QLatin1String("16"));
    if (!multa) return TextoCentavos(t.ValorAbatimento).rightJustified(13, u'0');
    const QString percentual = PercentualX100(t.PercentualMulta);
    if (percentual.size() > 4)
        throw ERegistroCnab(QStringLiteral("%1: a multa de %2% não cabe nas 4 posições do registro")
                                .arg(IdentificarTitulo(&t, c.boleto.ListadeBoletos().IndexOf(&t)), t.PercentualMulta.toShortString()));
    return ddmmaa(t.DataMulta) + percentual.rightJustified(4, u'0') + QStringLiteral("000");
}

RegistroCnab detalhe400()
{
    RegistroCnab r{QStringLiteral("Safra 400: detalhe"), 400, false, {}, {}};
    r.campos = {
        Fixo(1, 1, QStringLiteral("1")),
        Texto(2, 2, QStringLiteral("inscrição do cedente"), [](C c) { return c.cedente.TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02"); }),
        Numerico(4, 14, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Texto(18, 5, QStringLiteral("agência"), [](C c) { return agencia5(c.cedente); }),
        Texto(23, 9, QStringLiteral("conta"), [](C c) { return contaDigito(c.cedente); }),
        Brancos(32, 6),
        Texto(38, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Texto(63, 9, QStringLiteral("nosso número"), [](C c) { return nossoNumero9(*c.titulo); }),
        Brancos(72, 14),
        Texto(86, 6, QStringLiteral("data dos juros"), [](C c) { return c.titulo->DataMoraJuros > TDateTime() ? ddmmaa(c.titulo->DataMoraJuros) : QString(); }),
        Brancos(92, 10), Fixo(102, 3, QStringLiteral("000")), Brancos(105, 1),
        Numerico(106, 2, QStringLiteral("instrução 3"), [](C c) { return QString::number(instrucao3(*c.titulo)); }, true),
        Texto(108, 1, QStringLiteral("carteira"), [](C c) { return c.titulo->Carteira(); }),
        Texto(109, 2, QStringLiteral("movimento"), movimento),
        Texto(111, 10, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(121, 6, QStringLiteral("vencimento"), [](C c) { return ddmmaa(c.titulo->Vencimento()); }),
        Numerico(127, 13, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Fixo(140, 8, QStringLiteral("42200000")),
        CampoRegistro{148, 2, FormatoCampo::Direita, QStringLiteral("espécie"), [](C c) {
            static const QHash<QString, QString> m = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "09"}};
            const QString e = c.titulo->EspecieDoc.trimmed();
            return m.value(e, e); }, {}, false},
        Texto(150, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atNao ? QStringLiteral("N") : QStringLiteral("A"); }),
        Texto(151, 6, QStringLiteral("data do documento"), [](C c) { return ddmmaa(c.titulo->DataDocumento); }),
        Numerico(157, 2, QStringLiteral("instrução 1"), [](C c) { return c.titulo->Instrucao1.trimmed(); }),
        Numerico(159, 2, QStringLiteral("instrução 2"), [](C c) { return instrucao3(*c.titulo) >= 1 ? QStringLiteral("10") : c.titulo->Instrucao2.trimmed(); }),
        Numerico(161, 13, QStringLiteral("juros"), [](C c) { return TextoCentavos(c.titulo->ValorMoraJuros); }, true),
        Texto(174, 6, QStringLiteral("data do desconto"), [](C c) { return c.titulo->DataDesconto > TDateTime() ? ddmmaa(c.titulo->DataDesconto) : QStringLiteral("000000"); }),
        Numerico(180, 13, QStringLiteral("desconto"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto); }, true),
        Numerico(193, 13, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        CampoRegistro{206, 13, FormatoCampo::Brancos, QStringLiteral("multa ou abatimento"), multaOuAbatimento, {}, true},
        Texto(219, 2, QStringLiteral("inscrição do pagador"), [](C c) {
            return c.titulo->Sacado.Pessoa == pFisica ? QStringLiteral("01") : c.titulo->Sacado.Pessoa == pJuridica ? QStringLiteral("02") : QStringLiteral("03"); }),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado.CNPJCPF); }, true),
        Texto(235, 40, QStringLiteral("pagador"), [](C c) { return c.titulo->Sacado.NomeSacado; }),
        Texto(275, 40, QStringLiteral("endereço"), [](C c) { return c.titulo->Sacado.Logradouro + u' ' + c.titulo->Sacado.Numero; }),
        Texto(315, 10, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado.Bairro; }),
        Brancos(325, 2),
        Texto(327, 8, QStringLiteral("CEP"), [](C c) { return c.titulo->Sacado.CEP; }),
        Texto(335, 15, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado.Cidade; }),
        Texto(350, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado.UF; }),
        Texto(352, 30, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado.SacadoAvalista.NomeAvalista; }),
        Brancos(382, 7), Fixo(389, 3, QStringLiteral("422")), remessa3(392), sequencia(),
    };
    return r;
}

RegistroCnab rodape400()
{
    RegistroCnab r{QStringLiteral("Safra 400: trailer"), 400, true, {}, {}};
    r.campos = {
        Fixo(1, 1, QStringLiteral("9")), Brancos(2, 367),
        Numerico(369, 8, QStringLiteral("títulos"), [](C c) { return QString::number(c.execucao.QtdRegsCobranca); }, true),
        Numerico(377, 15, QStringLiteral("valor dos títulos"), [](C c) { return TextoCentavos(c.execucao.VlrRegsCobranca); }, true),
        remessa3(392), sequencia(),
    };
    return r;
}

QList<CampoRetorno> campos400()
{
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    QList<CampoRetorno> c = CamposValores400();
    c += QList<CampoRetorno>{
        {38, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {108, 1, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {63, 9, L::Texto, false, [](T &t, const V &v, R &r) { t.setNossoNumeroComLargura(v.texto, r.TamanhoNossoNumero); }},
        {174, 2, L::Texto, false, [](T &t, const V &v, R &) { t.EspecieDoc = v.texto; }},
        {176, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
        {189, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorOutrasDespesas = v.valor; }},
        {296, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataCredito = v.data; }},
    };
    return c;
}

std::shared_ptr<const DeclaracaoBanco> montarDeclaracao()
{
    auto d = std::make_shared<DeclaracaoBanco>();
    PerfilBanco &p = d->perfil;
    p.Classe = QStringLiteral("RIDOzBancoSafra");
    p.Numero = 422;
    p.Digito = 7;
    p.Nome = QStringLiteral("Banco Safra");
    p.TamanhoAgencia = 5;
    p.TamanhoConta = 8;
    p.TamanhoCarteira = 1;
    p.TamanhoMaximoNossoNum = 9;
    p.LayoutVersaoArquivo = 87;
    p.LayoutVersaoLote = 45;

    RegraDigito r;
    r.porResto = {{0, QStringLiteral("1")}, {1, QStringLiteral("0")}};
    d->digitoNossoNumero = r;
    d->documentoModulo = [](const RIDOzBancoClass &, const RIDOzTitulo *t) { return t->NossoNumero(); };
    d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        return QStringLiteral("7") + agencia5(b.Cedente()) + contaDigito(b.Cedente()) + nossoNumero9(*t) + u'2';
    };
    d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &, const RIDOzTitulo *t) { return nossoNumero9(*t); });
    d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
        const QString cd = contaDigito(b.Cedente());
        return agencia5(b.Cedente()) + QStringLiteral(" / ") + cd.left(8) + cd.right(1);
    });
    d->tabela = TabelaCodigos::Embutida(QStringLiteral("safra"));

    LayoutBanco l400;
    l400.layout = c400;
    l400.escreve = true;
    l400.cabecalho = {cabecalho400()};
    l400.detalhe = {detalhe400()};
    l400.rodape = {rodape400()};
    d->layouts.append(l400);
    return d;
}

std::shared_ptr<const DeclaracaoBanco> declaracao()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = montarDeclaracao();
    return d;
}

const bool registrado = (RegistrarBanco(cobBancoSafra, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoSafra>(b); }), true);

}  // namespace

RIDOzBancoSafra::RIDOzBancoSafra(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracao()) { (void)registrado; }

QString RIDOzBancoSafra::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    return DescricaoMotivo(Tabela(), tipo, codigo, 3);
}

void RIDOzBancoSafra::LerRetorno400(LeituraRetorno &leitura) const
{
    const QStringList &linhas = leitura.Linhas();
    leitura.LinhaAtual = 1;
    ConferirBancoDoArquivo(*this, leitura, 77);
    const QString header = linhas.value(0), primeiro = linhas.value(1);
    CedenteArquivo &ca = leitura.Cedente;
    ca.lido = true;
    ca.CodigoCedente = header.mid(26, 14).trimmed();
    ca.Nome = header.mid(46, 30).trimmed();
    if (LeituraRetorno::Inteiro(header.mid(94, 6)) > 0) leitura.DataArquivo = leitura.DataDDMMAA(header.mid(94, 6));
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(391, 3));
    ca.TipoInscricao = LeituraRetorno::Inteiro(primeiro.mid(1, 2)) == 1 ? pFisica : pJuridica;
    ca.CNPJCPF = primeiro.mid(3, 14);
    ca.Agencia = primeiro.mid(17, 5).trimmed();
    ca.AgenciaDigito = primeiro.mid(21, 1).trimmed();
    ca.Conta = primeiro.mid(22, Perfil().TamanhoConta).trimmed();
    ca.ContaDigito = primeiro.mid(30, 1);
    ValidarDadosRetorno(ca.Agencia, ca.Conta, false, QString());
    if (!Boleto().LeCedenteRetorno && ca.CodigoCedente != FormatarCampo(Cedente().CodigoCedente, 14, FormatoCampo::Zeros))
        throw Exception(QStringLiteral("Código da Empresa do arquivo inválido"));

    static const QList<CampoRetorno> campos = campos400();
    LerDetalhes400(leitura, [](const QString &l) { return l.startsWith(u'1'); }, [&](RIDOzTitulo &t, const QString &linha) {
        LerCampos(campos, linha, t, leitura);
        const int codigo = LeituraRetorno::Inteiro(QStringView(linha).mid(108, 2));
        DefinirOcorrenciaLida(*this, codigo, t, leitura);
        if (codigo == 3) {
            const QString motivo = linha.mid(104, 3);
            t.MotivoRejeicaoComando.append(motivo);
            t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, LeituraRetorno::Inteiro(motivo)));
        }
    });
}
