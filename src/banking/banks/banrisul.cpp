#include "banking/banks/banrisul.h"

#include "banking/banks/asbace.h"
#include "banking/banks/retornobanco.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "fiscal/framework/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

QString zeros(const QString &valor, int largura) { return FormatarCampo(valor, largura, FormatoCampo::Zeros); }

// Agency and beneficiary code as the files carry them.
QString codigoBeneficiario(const RIDOzCedente &c)
{
    return zeros(c.Agencia().trimmed().left(4) + OnlyNumber(c.CodigoCedente), 13);
}

bool depoisDoVencimento(const RIDOzTitulo &t, TDateTime data) { return !data.isZero() && data > t.Vencimento(); }

// The instructions the record carries (the title keeps its own).
QString instrucao1(const RIDOzTitulo &t)
{
    const QString i1 = t.Instrucao1.trimmed();
    if (depoisDoVencimento(t, t.DataProtesto())) return i1.isEmpty() ? QStringLiteral("09") : i1;
    if (depoisDoVencimento(t, t.DataBaixa)) return i1.isEmpty() ? QStringLiteral("15") : i1;
    return QStringLiteral("23");
}

QString instrucao2(const RIDOzTitulo &t)
{
    const QString i2 = t.Instrucao2.trimmed();
    return i2.isEmpty() && t.PercentualMulta > Decimal() ? QStringLiteral("18") : i2;
}

QString diasAte(const RIDOzTitulo &t, TDateTime data)
{
    const int dias = DiasEntre(t.Vencimento(), data);
    if (dias > 99)
        throw ERegistroCnab(QStringLiteral("%1: o prazo de %2 dias não cabe nas 2 posições do registro")
                                .arg(IdentificarTitulo(&t, t.VIRaBoleto()->ListadeBoletos().IndexOf(&t))).arg(dias));
    return QString::number(dias).rightJustified(2, u'0');
}

RegistroCnab registro(const QString &nome, QList<CampoRegistro> campos)
{
    return RegistroCnab{nome, 400, true, std::move(campos), {}};
}

CampoRegistro sequencia()
{
    return Numerico(395, 6, QStringLiteral("sequência"), [](const ContextoRegistro &c) { return QString::number(c.execucao.ProximaLinha()); }, true);
}

QList<RegistroCnab> cabecalho400()
{
    return {registro(QStringLiteral("Banrisul 400: header"), {
        Fixo(1, 9, QStringLiteral("01REMESSA")), Brancos(10, 17),
        Texto(27, 13, QStringLiteral("código do beneficiário"), [](const ContextoRegistro &c) { return codigoBeneficiario(c.cedente); }),
        Brancos(40, 7),
        Texto(47, 30, QStringLiteral("nome do beneficiário"), [](const ContextoRegistro &c) { return c.cedente.Nome; }),
        Fixo(77, 11, QStringLiteral("041BANRISUL")), Brancos(88, 7),
        Texto(95, 6, QStringLiteral("data"), [](const ContextoRegistro &c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyy")); }),
        Brancos(101, 294), Fixo(395, 6, QStringLiteral("000001")),
    })};
}

QList<RegistroCnab> detalhe400()
{
    // A money field zero-filled when there is a value, blank when there is none.
    const auto valorOuBrancos = [](int inicio, int tamanho, const QString &nome, std::function<Currency(const RIDOzTitulo &)> f) {
        return CampoRegistro{inicio, tamanho, FormatoCampo::Brancos, nome, [f, tamanho](const ContextoRegistro &c) {
            const Currency v = f(*c.titulo);
            return v > Currency() ? zeros(TextoCentavos(v), tamanho) : QString(); }, {}, true};
    };
    return {registro(QStringLiteral("Banrisul 400: título (tipo 1)"), {
        Fixo(1, 1, QStringLiteral("1")), Brancos(2, 16),
        Texto(18, 13, QStringLiteral("código do beneficiário"), [](const ContextoRegistro &c) { return codigoBeneficiario(c.cedente); }),
        Brancos(31, 7),
        Texto(38, 25, QStringLiteral("seu número"), [](const ContextoRegistro &c) { return c.titulo->SeuNumero; }),
        Numerico(63, 8, QStringLiteral("nosso número"), [](const ContextoRegistro &c) { return c.titulo->NossoNumero(); }, true),
        Texto(71, 2, QStringLiteral("dígitos do nosso número"), [](const ContextoRegistro &c) {
            return CalculaDigitosChaveASBACE(zeros(c.titulo->NossoNumero(), 8)); }),
        Texto(73, 32, QStringLiteral("mensagem"), [](const ContextoRegistro &c) { return c.titulo->Mensagem.value(0); }),
        Brancos(105, 3),
        Texto(108, 1, QStringLiteral("tipo de cobrança"), [](const ContextoRegistro &c) {
            switch (c.titulo->CaracTitulo) {
            case tcVinculada: return QStringLiteral("C");
            case tcVendor: return QStringLiteral("F");
            default: return QStringLiteral("1");
            } }),
        Texto(109, 2, QStringLiteral("comando"), [](const ContextoRegistro &c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }),
        Texto(111, 10, QStringLiteral("número do documento"), [](const ContextoRegistro &c) { return c.titulo->NumeroDocumento; }),
        Texto(121, 6, QStringLiteral("vencimento"), [](const ContextoRegistro &c) { return c.titulo->Vencimento().toString(QStringLiteral("ddMMyy")); }),
        Numerico(127, 13, QStringLiteral("valor"), [](const ContextoRegistro &c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Fixo(140, 3, QStringLiteral("041")), Brancos(143, 5),
        Texto(148, 2, QStringLiteral("emissão"), [](const ContextoRegistro &c) {
            switch (c.cedente.ResponEmissao) {
            case tbBancoEmite: return QStringLiteral("06");
            case tbBancoReemite: return QStringLiteral("04");
            default: return QStringLiteral("08");
            } }),
        Texto(150, 1, QStringLiteral("aceite"), [](const ContextoRegistro &c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(151, 6, QStringLiteral("data do documento"), [](const ContextoRegistro &c) { return c.titulo->DataDocumento.toString(QStringLiteral("ddMMyy")); }),
        CampoRegistro{157, 2, FormatoCampo::Direita, QStringLiteral("instrução 1"), [](const ContextoRegistro &c) { return instrucao1(*c.titulo); }, {}, false},
        CampoRegistro{159, 2, FormatoCampo::Direita, QStringLiteral("instrução 2"), [](const ContextoRegistro &c) { return instrucao2(*c.titulo); }, {}, false},
        CampoRegistro{161, 1, FormatoCampo::Direita, QStringLiteral("código de juros"), [](const ContextoRegistro &c) {
            const QString m = c.titulo->CodigoMora().trimmed();
            return m.isEmpty() ? QStringLiteral("0") : m; }, {}, false},
        valorOuBrancos(162, 12, QStringLiteral("juros"), [](const RIDOzTitulo &t) { return t.ValorMoraJuros; }),
        Texto(174, 6, QStringLiteral("data do desconto"), [](const ContextoRegistro &c) {
            return c.titulo->DataDesconto.isZero() ? QString() : c.titulo->DataDesconto.toString(QStringLiteral("ddMMyy")); }),
        valorOuBrancos(180, 13, QStringLiteral("desconto"), [](const RIDOzTitulo &t) { return t.ValorDesconto; }),
        valorOuBrancos(193, 13, QStringLiteral("IOF"), [](const RIDOzTitulo &t) { return t.ValorIOF; }),
        valorOuBrancos(206, 13, QStringLiteral("abatimento"), [](const RIDOzTitulo &t) { return t.ValorAbatimento; }),
        Texto(219, 2, QStringLiteral("tipo do pagador"), [](const ContextoRegistro &c) {
            const int p = c.titulo->Sacado.Pessoa;
            return p == pFisica ? QStringLiteral("01") : p == pJuridica ? QStringLiteral("02") : QStringLiteral("99"); }),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](const ContextoRegistro &c) { return OnlyNumber(c.titulo->Sacado.CNPJCPF); }),
        Texto(235, 35, QStringLiteral("pagador"), [](const ContextoRegistro &c) { return c.titulo->Sacado.NomeSacado; }),
        Brancos(270, 5),
        Texto(275, 40, QStringLiteral("endereço"), [](const ContextoRegistro &c) {
            const RIDOzSacado &s = c.titulo->Sacado;
            return s.Logradouro + u' ' + s.Numero + u' ' + s.Complemento; }),
        Brancos(315, 7),
        CampoRegistro{322, 3, FormatoCampo::Brancos, QStringLiteral("multa"), [](const ContextoRegistro &c) {
            const Decimal m = c.titulo->PercentualMulta;
            return m > Decimal() ? zeros(QString::number(static_cast<qlonglong>((m * Decimal::fromInt(10)).roundTo(0).wholeUnits())), 3) : QString(); },
            {}, true},
        Texto(325, 2, QStringLiteral("dias até os juros"), [](const ContextoRegistro &c) {
            const RIDOzTitulo &t = *c.titulo;
            return depoisDoVencimento(t, t.DataMoraJuros) ? diasAte(t, t.DataMoraJuros) : QStringLiteral("00"); }),
        CampoRegistro{327, 8, FormatoCampo::ZerosDireita, QStringLiteral("CEP"), [](const ContextoRegistro &c) { return OnlyNumber(c.titulo->Sacado.CEP); }, {}, false},
        Texto(335, 15, QStringLiteral("cidade"), [](const ContextoRegistro &c) { return c.titulo->Sacado.Cidade; }),
        Texto(350, 2, QStringLiteral("UF"), [](const ContextoRegistro &c) { return c.titulo->Sacado.UF; }),
        Brancos(352, 18),
        Texto(370, 2, QStringLiteral("dias de protesto ou baixa"), [](const ContextoRegistro &c) {
            const RIDOzTitulo &t = *c.titulo;
            if (depoisDoVencimento(t, t.DataProtesto())) return diasAte(t, t.DataProtesto());
            if (depoisDoVencimento(t, t.DataBaixa)) return diasAte(t, t.DataBaixa);
            return QString(); }),
        Brancos(372, 23),
        sequencia(),
    })};
}

QList<RegistroCnab> rodape400()
{
    return {registro(QStringLiteral("Banrisul 400: trailer"), {
        Fixo(1, 1, QStringLiteral("9")), Brancos(2, 26),
        Numerico(28, 13, QStringLiteral("valor total"), [](const ContextoRegistro &c) { return QString::number(EmCentavos(c.execucao.VlrRegsCobranca)); }, true),
        Brancos(41, 354),
        sequencia(),
    })};
}

std::shared_ptr<const DeclaracaoBanco> declaracao()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBanrisul");
        p.Nome = QStringLiteral("Banrisul");
        p.Numero = 41;
        p.Digito = 8;
        p.TamanhoMaximoNossoNum = 8;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 12;
        p.TamanhoCarteira = 1;
        p.LayoutVersaoArquivo = 40;
        p.LayoutVersaoLote = 20;
        p.CodigosMoraAceitos = QStringLiteral("01");
        p.OrientacoesBanco = {QStringLiteral("SAC       BANRISUL - 0800 646 1515\r\nOUVIDORIA BANRISUL - 0800 644 2200")};

        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            const RIDOzCedente &c = b.Cedente();
            const bool v103 = static_cast<const RIDOzBanrisul &>(b).VersaoAcima102();
            const QString codigo = v103 && c.CodigoCedente.size() == 13 ? c.CodigoCedente.mid(4) : c.CodigoCedente;
            const QString livre = (c.ResponEmissao == tbCliEmite ? QStringLiteral("2") : QStringLiteral("1")) + QStringLiteral("1") +
                                  zeros(c.Agencia().trimmed().left(4), 4) + zeros(OnlyNumber(codigo), 7) + zeros(t->NossoNumero(), 8) +
                                  QStringLiteral("40");
            return livre + CalculaDigitosChaveASBACE(livre);
        };
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &, const RIDOzTitulo *t) {
            const QString nn = zeros(t->NossoNumero(), 8);
            return nn + u'.' + CalculaDigitosChaveASBACE(nn);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            if (static_cast<const RIDOzBanrisul &>(b).VersaoAcima102())
                return c.CodigoCedente.size() == 13 ? c.CodigoCedente : c.Agencia() + c.CodigoCedente;
            const QString &cod = c.CodigoCedente;
            return c.Agencia().left(4) + (c.AgenciaDigito.isEmpty() ? QString() : u'-' + c.AgenciaDigito) + u'/' + cod.left(6) + u'.' +
                   cod.mid(6, 1) + u'.' + cod.mid(7, 2);
        });

        LayoutBanco l400;
        l400.layout = c400;
        l400.largura = 400;
        l400.escreve = true;
        l400.cabecalho = cabecalho400();
        l400.detalhe = detalhe400();
        l400.rodape = rodape400();
        d->layouts.append(l400);
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("banrisul"));
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBanrisul::RIDOzBanrisul(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracao()) {}

void RIDOzBanrisul::EhObrigatorioAgenciaDV() const {}

QString RIDOzBanrisul::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const
{
    const QString c = codigo.trimmed();
    const QString texto = Tabela().Motivo(tipo, c);
    if (!texto.isEmpty() && !texto.startsWith(QLatin1String(" - "))) return texto;
    bool ok = false;
    const int n = c.toInt(&ok);
    return QString::number(ok ? n : 0).rightJustified(2, u'0') + QStringLiteral(" - Outros Motivos");
}

void RIDOzBanrisul::LerRetorno400(LeituraRetorno &leitura) const
{
    const QStringList &linhas = leitura.Linhas();
    const RIDOzBoleto &b = Boleto();
    leitura.LinhaAtual = 1;
    const QString header = linhas.value(0);
    if (LeituraRetorno::Inteiro(header.mid(76, 3), -1) != Numero())
        throw Exception(u'"' + b.NomeArqRetorno + QStringLiteral("\" não é um arquivo de retorno do(a) ") + Nome().toUpper());

    QString agencia = header.mid(26, 4).trimmed(), codigo = header.mid(30, 9).trimmed();
    if (OnlyNumber(agencia + codigo).size() == 12) {
        agencia = zeros(header.mid(26, 3).trimmed(), 4);
        codigo = header.mid(29, 9).trimmed();
    }
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(385, 9));
    if (LeituraRetorno::Inteiro(header.mid(94, 6)) > 0) leitura.DataArquivo = leitura.DataDDMMAA(header.mid(94, 6));
    if (!b.LeCedenteRetorno && (agencia != OnlyNumber(Cedente().Agencia()) || codigo != OnlyNumber(Cedente().CodigoCedente)))
        throw Exception(QStringLiteral("Agência\\Conta do arquivo inválido"));

    // The file's beneficiary, kept apart from the configured one.
    CedenteArquivo &ca = leitura.Cedente;
    ca.lido = true;
    ca.Nome = header.mid(46, 30).trimmed();
    ca.Agencia = agencia;
    ca.Conta = codigo;
    ca.CodigoCedente = codigo;

    leitura.TamanhoNossoNumero = 10;  // the eight digits and their pair, for this read only
    using L = LeituraCampo;
    static const QList<CampoRetorno> campos = {
        {38, 25, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.SeuNumero = v.texto; }},
        {63, 10, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &l) { t.setNossoNumeroComLargura(v.texto, l.TamanhoNossoNumero); }},
        {111, 6, L::DataDDMMAA, true, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.DataOcorrencia = v.data; }},
        {117, 10, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.NumeroDocumento = v.texto; }},
        {147, 6, L::DataDDMMAA, true, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.setVencimento(v.data); }},
        {153, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.setValorDocumento(v.valor); }},
        {176, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorDespesaCobranca = v.valor; }},
        {189, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorOutrasDespesas = v.valor; }},
        {228, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorAbatimento = v.valor; }},
        {241, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorDesconto = v.valor; }},
        {254, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorRecebido = v.valor; }},
        {267, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorMoraJuros = v.valor; }},
        {280, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorOutrosCreditos = v.valor; }},
        {296, 6, L::DataDDMMAA, true, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.DataCredito = v.data; }},
    };
    LerDetalhes400(*this, leitura, campos, [this](RIDOzTitulo &t, const QString &linha, int ocorrencia) {
        if (ocorrencia != 3 && ocorrencia != 16 && ocorrencia != 18) return;
        for (int k = 0; k < 5; ++k) {
            const QString m = linha.mid(382 + 2 * k, 2);
            if (m == QLatin1String("  ")) continue;
            t.MotivoRejeicaoComando.append(m);
            t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, m));
        }
    });
}

void RegistrarBanrisul()
{
    RegistrarBanco(cobBanrisul, [](RIDOzBanco *owner) { return std::make_unique<RIDOzBanrisul>(owner); });
}
