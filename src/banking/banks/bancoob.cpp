#include "banking/banks/bancoob.h"

#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "fiscal/framework/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

QString zeros(const QString &valor, int largura) { return FormatarCampo(valor, largura, FormatoCampo::Zeros); }

QString nossoNumeroComDigito(const RIDOzBancoClass &b, const RIDOzTitulo &t)
{
    return t.NossoNumero() + b.CalcularDigitoVerificador(t);
}

// A rate with four decimal places (2.5 -> 25000).
QString quatroCasas(Decimal v)
{
    return QString::number(static_cast<qlonglong>((v * Decimal::fromInt(10000)).roundTo(0).wholeUnits()));
}

QString comandoRemessa(const ContextoRegistro &c)
{
    return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo);
}

QString especie(const QString &e)
{
    static const QHash<QString, QString> codigos = {
        {QStringLiteral("DM"), QStringLiteral("01")}, {QStringLiteral("NP"), QStringLiteral("02")}, {QStringLiteral("NS"), QStringLiteral("03")},
        {QStringLiteral("CS"), QStringLiteral("04")}, {QStringLiteral("ND"), QStringLiteral("11")}, {QStringLiteral("DS"), QStringLiteral("12")},
    };
    return codigos.value(e.trimmed(), e);
}

QString mensagem(const QStringList &linhas)
{
    QString m;
    for (const QString &l : linhas) m += l.trimmed();
    return m.left(40).trimmed();
}

RegistroCnab registro(const QString &nome, QList<CampoRegistro> campos)
{
    return RegistroCnab{nome, 400, true, std::move(campos), {}};
}

QList<RegistroCnab> cabecalho400()
{
    return {registro(QStringLiteral("Sicoob 400: header"), {
        Fixo(1, 11, QStringLiteral("01REMESSA01")),
        Fixo(12, 8, QString::fromUtf8("COBRANÇA")),
        Brancos(20, 7),
        CampoRegistro{27, 4, FormatoCampo::Direita, QStringLiteral("agência"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Agencia()); }, {}, false},
        CampoRegistro{31, 1, FormatoCampo::Direita, QStringLiteral("dígito da agência"), [](const ContextoRegistro &c) { return c.cedente.AgenciaDigito; }, {}, false},
        Numerico(32, 9, QStringLiteral("código do beneficiário"), [](const ContextoRegistro &c) { return c.cedente.CodigoCedente.trimmed(); }),
        Brancos(41, 6),
        CampoRegistro{47, 30, FormatoCampo::Direita, QStringLiteral("nome do beneficiário"), [](const ContextoRegistro &c) { return c.cedente.Nome; }, {}, false},
        Fixo(77, 18, QStringLiteral("756BANCOOBCED")),
        Texto(95, 6, QStringLiteral("data"), [](const ContextoRegistro &c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyy")); }),
        Numerico(101, 7, QStringLiteral("número da remessa"), [](const ContextoRegistro &c) { return QString::number(c.numeroRemessa); }, true),
        Brancos(108, 287),
        Fixo(395, 6, QStringLiteral("000001")),
    })};
}

QList<RegistroCnab> detalhe400()
{
    const auto centavos = [](const QString &nome, int inicio, int tamanho, std::function<Currency(const RIDOzTitulo &)> f) {
        return Numerico(inicio, tamanho, nome, [f](const ContextoRegistro &c) { return TextoCentavos(f(*c.titulo)); }, true);
    };
    return {registro(QStringLiteral("Sicoob 400: título (tipo 1)"), {
        Fixo(1, 1, QStringLiteral("1")),
        Texto(2, 2, QStringLiteral("tipo de inscrição"), [](const ContextoRegistro &c) {
            return c.cedente.TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02"); }),
        CampoRegistro{4, 14, FormatoCampo::Direita, QStringLiteral("CNPJ/CPF"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.CNPJCPF()); }, {}, false},
        Numerico(18, 4, QStringLiteral("agência"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Agencia()); }),
        Numerico(22, 1, QStringLiteral("dígito da agência"), [](const ContextoRegistro &c) { return c.cedente.AgenciaDigito; }),
        Numerico(23, 8, QStringLiteral("conta"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Conta()).right(8); }),
        CampoRegistro{31, 1, FormatoCampo::Direita, QStringLiteral("dígito da conta"), [](const ContextoRegistro &c) { return c.cedente.ContaDigito; }, {}, false},
        Fixo(32, 6, QStringLiteral("000000")),
        Texto(38, 25, QStringLiteral("seu número"), [](const ContextoRegistro &c) { return c.titulo->SeuNumero.trimmed(); }),
        Numerico(63, 12, QStringLiteral("nosso número"), [](const ContextoRegistro &c) { return nossoNumeroComDigito(c.banco, *c.titulo); }, true),
        Numerico(75, 2, QStringLiteral("parcela"), [](const ContextoRegistro &c) { return QString::number(std::max(1, c.titulo->Parcela())); }, true),
        Fixo(77, 2, QStringLiteral("00")),
        Brancos(79, 7),
        Fixo(86, 16, QStringLiteral("0000000000000000")),
        Brancos(102, 4),
        Texto(106, 1, QStringLiteral("emissão"), [](const ContextoRegistro &c) {
            return c.cedente.ResponEmissao == tbCliEmite ? QStringLiteral("2") : QStringLiteral("1"); }),
        Numerico(107, 2, QStringLiteral("modalidade"), [](const ContextoRegistro &c) { return c.cedente.Modalidade.trimmed(); }),
        Texto(109, 2, QStringLiteral("comando"), comandoRemessa),
        Texto(111, 10, QStringLiteral("número do documento"), [](const ContextoRegistro &c) { return c.titulo->NumeroDocumento.trimmed(); }),
        Texto(121, 6, QStringLiteral("vencimento"), [](const ContextoRegistro &c) { return c.titulo->Vencimento().toString(QStringLiteral("ddMMyy")); }),
        centavos(QStringLiteral("valor"), 127, 13, [](const RIDOzTitulo &t) { return t.ValorDocumento(); }),
        Fixo(140, 3, QStringLiteral("756")),
        Numerico(143, 4, QStringLiteral("agência"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Agencia()); }),
        CampoRegistro{147, 1, FormatoCampo::Direita, QStringLiteral("dígito da agência"), [](const ContextoRegistro &c) { return c.cedente.AgenciaDigito; }, {}, false},
        Texto(148, 2, QStringLiteral("espécie"), [](const ContextoRegistro &c) { return especie(c.titulo->EspecieDoc); }),
        Texto(150, 1, QStringLiteral("aceite"), [](const ContextoRegistro &c) { return c.titulo->Aceite == atSim ? QStringLiteral("1") : QStringLiteral("0"); }),
        Texto(151, 6, QStringLiteral("data do documento"), [](const ContextoRegistro &c) { return c.titulo->DataDocumento.toString(QStringLiteral("ddMMyy")); }),
        Numerico(157, 2, QStringLiteral("instrução 1"), [](const ContextoRegistro &c) { return c.titulo->Instrucao1.trimmed(); }),
        Numerico(159, 2, QStringLiteral("instrução 2"), [](const ContextoRegistro &c) { return c.titulo->Instrucao2.trimmed(); }),
        Numerico(161, 6, QStringLiteral("juros"), [](const ContextoRegistro &c) { return quatroCasas(Decimal::fromCurrency(c.titulo->ValorMoraJuros)); }, true),
        Numerico(167, 6, QStringLiteral("multa"), [](const ContextoRegistro &c) { return quatroCasas(c.titulo->PercentualMulta); }, true),
        Texto(173, 1, QStringLiteral("distribuição"), [](const ContextoRegistro &c) {
            return c.titulo->CarteiraEnvio == tceCedente ? QStringLiteral("2") : QStringLiteral("1"); }),
        Texto(174, 6, QStringLiteral("data do desconto"), [](const ContextoRegistro &c) {
            return c.titulo->DataDesconto.isZero() ? QStringLiteral("000000") : c.titulo->DataDesconto.toString(QStringLiteral("ddMMyy")); }),
        centavos(QStringLiteral("desconto"), 180, 13, [](const RIDOzTitulo &t) { return t.ValorDesconto; }),
        Fixo(193, 1, QStringLiteral("9")),
        Zeros(194, 25),
        Texto(219, 2, QStringLiteral("tipo do pagador"), [](const ContextoRegistro &c) {
            const int p = c.titulo->Sacado.Pessoa;
            return p == pFisica ? QStringLiteral("01") : p == pJuridica ? QStringLiteral("02") : QStringLiteral("99"); }),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](const ContextoRegistro &c) { return OnlyNumber(c.titulo->Sacado.CNPJCPF); }),
        Texto(235, 40, QStringLiteral("pagador"), [](const ContextoRegistro &c) { return c.titulo->Sacado.NomeSacado; }),
        Texto(275, 37, QStringLiteral("endereço"), [](const ContextoRegistro &c) {
            return c.titulo->Sacado.Logradouro + u' ' + c.titulo->Sacado.Numero; }),
        Texto(312, 15, QStringLiteral("bairro"), [](const ContextoRegistro &c) { return c.titulo->Sacado.Bairro; }),
        Texto(327, 8, QStringLiteral("CEP"), [](const ContextoRegistro &c) { return c.titulo->Sacado.CEP; }),
        Texto(335, 15, QStringLiteral("cidade"), [](const ContextoRegistro &c) { return c.titulo->Sacado.Cidade; }),
        Texto(350, 2, QStringLiteral("UF"), [](const ContextoRegistro &c) { return c.titulo->Sacado.UF; }),
        Texto(352, 40, QStringLiteral("mensagem"), [](const ContextoRegistro &c) { return mensagem(c.titulo->Mensagem); }),
        Numerico(392, 2, QStringLiteral("dias de protesto"), [](const ContextoRegistro &c) { return QString::number(c.titulo->DiasDeProtesto()); }, true),
        Brancos(394, 1),
        Numerico(395, 6, QStringLiteral("sequência"), [](const ContextoRegistro &c) { return QString::number(c.execucao.ProximaLinha()); }, true),
    })};
}

QList<RegistroCnab> rodape400()
{
    return {registro(QStringLiteral("Sicoob 400: trailer"), {
        Fixo(1, 1, QStringLiteral("9")),
        Brancos(2, 393),
        Numerico(395, 6, QStringLiteral("sequência"), [](const ContextoRegistro &c) { return QString::number(c.execucao.ProximaLinha()); }, true),
    })};
}

std::shared_ptr<const DeclaracaoBanco> declaracao()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoob");
        p.Nome = QStringLiteral("SICOOB");
        p.Numero = 756;
        p.Digito = 0;
        p.TamanhoMaximoNossoNum = 7;
        p.TamanhoCarteira = 1;
        p.TamanhoConta = 12;
        p.CodigosMoraAceitos = QStringLiteral("012");
        p.LayoutVersaoArquivo = 81;
        p.LayoutVersaoLote = 40;

        RegraDigito r;
        r.pesosFixos = QStringLiteral("319731973197319731973");
        d->digitoNossoNumero = r;  // 11 - remainder; remainders 0 and 1 give 0
        d->documentoModulo = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            const RIDOzCedente &c = b.Cedente();
            return zeros(c.Agencia(), 4) + zeros(c.CodigoCedente, 10) + zeros(t->NossoNumero().trimmed(), 7);
        };
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            if (t->Carteira() != QLatin1String("1") && t->Carteira() != QLatin1String("3"))
                throw Exception(QStringLiteral("Carteira Inválida.\r\nUtilize \"1\" ou \"3\"."));
            const RIDOzCedente &c = b.Cedente();
            return t->Carteira() + zeros(OnlyNumber(c.Agencia()), 4) + zeros(c.Modalidade.trimmed(), 2) +
                   zeros(c.CodigoCedente.trimmed(), 7) + zeros(nossoNumeroComDigito(b, *t).left(8), 8) +
                   zeros(QString::number(std::max(1, t->Parcela())), 3);
        };
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return t->NossoNumero() + u'-' + b.CalcularDigitoVerificador(*t);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            return c.Agencia() + u'/' + c.CodigoCedente.chopped(c.CodigoCedente.isEmpty() ? 0 : 1) + u'-' + c.CodigoCedente.right(1);
        });

        LayoutBanco l400;
        l400.layout = c400;
        l400.largura = 400;
        l400.escreve = true;
        l400.cabecalho = cabecalho400();
        l400.detalhe = detalhe400();
        l400.rodape = rodape400();
        d->layouts.append(l400);
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("sicoob"));
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoob::RIDOzBancoob(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracao()) {}

QString RIDOzBancoob::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    // A text that starts with " - " is the fallback of the occurrence's group: it follows the code.
    const QString texto = Tabela().Motivo(tipo, QString::number(codigo));
    return texto.startsWith(QLatin1String(" - ")) ? QString::number(codigo).rightJustified(2, u'0') + texto : texto;
}

QString RIDOzBancoob::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const
{
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    return ok ? CodMotivoRejeicaoToDescricao(tipo, n) : QString();
}

void RIDOzBancoob::GerarRegistroTransacao400(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const
{
    if (t.Carteira().trimmed().isEmpty()) throw Exception(QStringLiteral("Carteira Inválida.\r\n"));
    RIDOzBancoClass::GerarRegistroTransacao400(t, execucao);
}

void RIDOzBancoob::LerRetorno400(LeituraRetorno &leitura) const
{
    const QStringList &linhas = leitura.Linhas();
    const RIDOzBoleto &b = Boleto();
    leitura.LinhaAtual = 1;
    const QString header = linhas.value(0);
    if (!header.startsWith(QLatin1String("02RETORNO")))
        throw Exception(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + Nome());
    const QString segunda = linhas.value(1);

    CedenteArquivo &ca = leitura.Cedente;
    ca.lido = true;
    ca.CodigoCedente = header.mid(31, 8).trimmed();
    ca.Nome = header.mid(46, 30).trimmed();
    ca.TipoInscricao = segunda.mid(1, 2) == QLatin1String("01") ? pFisica : pJuridica;
    ca.CNPJCPF = segunda.mid(3, 14).trimmed();
    ca.Agencia = segunda.mid(17, 4).trimmed();
    ca.AgenciaDigito = segunda.mid(21, 1).trimmed();
    ca.Conta = segunda.mid(22, 8).trimmed();
    ca.ContaDigito = segunda.mid(30, 1).trimmed();
    if (LeituraRetorno::Inteiro(header.mid(94, 6)) > 0) leitura.DataArquivo = leitura.DataDDMMAA(header.mid(94, 6));
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(100, 7));
    if (LeituraRetorno::Inteiro(segunda.mid(110, 6)) > 0) leitura.DataCreditoLanc = leitura.DataDDMMAA(segunda.mid(110, 6));

    // The file is this beneficiary's: its code in the header, its agency, account and document in the
    // first detail.
    if (!b.LeCedenteRetorno) {
        const auto numero = [](const QString &s) { return OnlyNumber(s).toLongLong(); };
        if (numero(ca.CodigoCedente) != numero(Cedente().CodigoCedente))
            throw Exception(QStringLiteral("Código do beneficiário %1 do arquivo não corresponde aos dados do Cedente!").arg(ca.CodigoCedente));
        if (segunda.startsWith(u'1')) {
            if (numero(ca.CNPJCPF) != numero(Cedente().CNPJCPF()))
                throw Exception(QStringLiteral("CNPJ\\CPF: %1 do arquivo não corresponde aos dados do Cedente!").arg(ca.CNPJCPF));
            if (numero(ca.Agencia) != numero(Cedente().Agencia()) || numero(ca.Conta) != numero(OnlyNumber(Cedente().Conta()).right(8)))
                throw Exception(QStringLiteral("Agencia: %1 \\ Conta: %2 do arquivo não correspondem aos dados do Cedente!")
                                    .arg(ca.Agencia, ca.Conta));
        }
    }

    using L = LeituraCampo;
    static const QList<CampoRetorno> campos = {
        {38, 25, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.SeuNumero = v.texto; }},
        {67, 7, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &l) { t.setNossoNumeroComLargura(v.texto, l.TamanhoNossoNumero); }},
        {86, 3, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.setCarteira(v.texto); }},
        {111, 6, L::DataDDMMAA, true, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.DataOcorrencia = v.data; }},
        {117, 10, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.NumeroDocumento = v.texto; }},
        {147, 6, L::DataDDMMAA, true, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.setVencimento(v.data); }},
        {153, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.setValorDocumento(v.valor); }},
        {176, 6, L::DataDDMMAA, true, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.DataCredito = v.data; }},
        {182, 7, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorDespesaCobranca = v.valor; }},
        {189, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorOutrasDespesas = v.valor; }},
        {215, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorIOF = v.valor; }},
        {228, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorAbatimento = v.valor; }},
        {241, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorDesconto = v.valor; }},
        {254, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorRecebido = v.valor; }},
        {267, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorMoraJuros = v.valor; }},
        {280, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorOutrosCreditos = v.valor; }},
    };
    for (int i = 1; i + 1 < linhas.size(); ++i) {
        const QString &linha = linhas[i];
        leitura.LinhaAtual = i + 1;
        if (linha.isEmpty()) continue;
        if (!linha.startsWith(u'1')) {
            leitura.Avisar(i + 1, QStringLiteral("registro tipo \"%1\" desconhecido, ignorado").arg(linha.left(1)));
            continue;
        }
        RIDOzTitulo &t = *leitura.NovoTitulo();
        LerCampos(campos, linha, t, leitura);
        const int ocorrencia = LeituraRetorno::Inteiro(QStringView(linha).mid(108, 2));
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
        bool conhecida = false;
        Tabela().CodOcorrenciaToTipo(c400, ocorrencia, &conhecida);
        if (!conhecida)
            leitura.Avisar(i + 1, QStringLiteral("ocorrência %1 desconhecida do banco, lida como %2")
                                      .arg(linha.mid(108, 2), NomeMembro(t.OcorrenciaOriginal.Tipo)));
    }
}

void RegistrarBancoob()
{
    RegistrarBanco(cobBancoob, [](RIDOzBanco *owner) { return std::make_unique<RIDOzBancoob>(owner); });
}
