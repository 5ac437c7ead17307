/*
 * Declares Banco BS2's billing rules as data and adds the few that need code. A declaration built
 * once holds the profile, the free field, the display texts and the CNAB 400 records, whose
 * lambdas pull values from the title, the beneficiary and the running remittance as a line is
 * written. CampoNossoNumero feeds the free field, the display text and the detail record, and
 * appends the digit from CalcularDigitoVerificador, so a number it refuses fails in all three
 * places. On the way back, LerRetorno400 checks the header's bank and beneficiary before it reads
 * the detail lines.
 */
#include "banking/banks/bancobs2.h"

#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

#include <QDir>
#include <QFileInfo>

using VIRaUtil::OnlyNumber;
using VIRaUtil::TiraAcentos;

namespace {

using C = const ContextoRegistro &;

// One text for the three CNAB 240 entry points: RecusaLayoutRemessa returns it, while the header
// writer and the return reader throw it.
const QString kSem240BS2 = QStringLiteral("Não permitido para o layout deste banco.");

// The cast is not checked at run time. It holds because this declaration is handed to the base
// class by RIDOzBancoBS2's own constructor, and it must not be given to another bank class.
const RIDOzBancoBS2 &bs2(const RIDOzBancoClass &b) { return static_cast<const RIDOzBancoBS2 &>(b); }

// A date that is not later than the empty TDateTime becomes eight zeros, so the field keeps its
// width: 5 March 2025 gives 05032025, an unset date 00000000.
QString ddmmaaaaBS2(TDateTime d) { return d > TDateTime() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000"); }
// Decides the detail fields that changed with the layout: the modality at 148, the rate at 195 and
// the shared column at 206. The declared version is 1, which selects the older forms.
bool versao2BS2(C c) { return c.banco.Perfil().LayoutVersaoArquivo > 1; }

CampoRegistro sequenciaBS2()
{
    // The detail, invoice and trailer records end with this field, and each asks the execution for
    // its line number when it is written. The header carries a fixed 000001 instead.
    return Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true);
}

// The title's own command: a registration or a write-off; any other command is refused (never sent
// as a registration).
QString comandoBS2(C c)
{
    const RIDOzTipoOcorrencia tipo = c.titulo->OcorrenciaOriginal.Tipo;
    bool achou = false;
    // The occurrence is looked up by its enum number written as text, so the table's keys have to
    // agree with the enum's values. The flag, not an empty code, tells whether the row exists.
    const QString codigo = c.banco.Declaracao().tabela->Valor(TabelaCodigos::tRemessa, c400, QString::number(static_cast<int>(tipo)), &achou);
    if (!achou) throw RecusaTitulo(c, QStringLiteral("a ocorrência %1 não tem comando de remessa no banco %2").arg(NomeMembro(tipo), c.banco.NomeNasMensagens()));
    return codigo;
}

// "0" without a document; a person "1", a company "2", another kind "9"; a guarantor of no kind is refused.
QString avalistaBS2(C c)
{
    const RIDOzSacadoAvalista &a = c.titulo->Sacado().SacadoAvalista;
    // The document is tested before the kind, so a title without a guarantor passes even when the
    // kind is pNenhum; the refusal below is reached only when there are digits to classify.
    if (OnlyNumber(a.CNPJCPF).isEmpty()) return QStringLiteral("0");
    switch (a.Pessoa) {
    case pFisica: return QStringLiteral("1");
    case pJuridica: return QStringLiteral("2");
    case pNenhum: throw RecusaTitulo(c, QStringLiteral("o tipo de inscrição do avalista não foi informado"));
    default: return QStringLiteral("9");
    }
}

QString semAcentosBS2(const QString &s) { return TiraAcentos(s); }

std::shared_ptr<const DeclaracaoBanco> declaracaoBS2()
{
    // Built on the first call and then shared by every BS2 instance. The lambdas therefore keep no
    // state and receive the bank and the title as arguments.
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoBS2");
        p.Numero = 218;
        p.Digito = 6;
        p.Nome = QStringLiteral("Banco Bs2");
        p.TamanhoMaximoNossoNum = 11;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 8;
        p.TamanhoCarteira = 2;
        p.CodigosMoraAceitos = QStringLiteral("012");
        p.LayoutVersaoArquivo = 1;
        d->documentoModulo = [](const RIDOzBancoClass &, const RIDOzTitulo *t) { return t->NossoNumero(); };
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            // Adds up to the 25 positions of the free field: 3 fixed, 10 of the beneficiary's
            // code, 11 from CampoNossoNumero (ten digits and the check digit) and the closing 8. A
            // code of 1234567 goes in as 0001234567.
            return QStringLiteral("001") + FormatarCampo(b.Cedente().CodigoCedente, 10, FormatoCampo::Zeros) + bs2(b).CampoNossoNumero(*t) + u'8';
        };
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return bs2(b).CampoNossoNumero(*t);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            return b.Cedente().Agencia() + u'/' + b.Cedente().CodigoCedente;
        });
        d->provedores.insert(QStringLiteral("GetLocalPagamento"), [](const RIDOzBancoClass &, const RIDOzTitulo *) {
            return QString::fromUtf8("Pagável em qualquer banco, mesmo após vencimento");
        });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("bs2"));

        // Each field gives a start counted from 1 and a width, and begins where the one before
        // ends: 12 + 15 = 27. Changing a width means moving the later starts, so that the last
        // field still closes column 400.
        const RegistroCnab cabecalho{QStringLiteral("BS2 400: header"), 400, true, {
            Fixo(1, 11, QStringLiteral("01REMESSA01")), Fixo(12, 15, QStringLiteral("COBRANCA       ")),
            Texto(27, 14, QStringLiteral("CNPJ/CPF do beneficiário"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }),
            Brancos(41, 6),
            Texto(47, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
            Numerico(77, 3, QStringLiteral("banco"), [](C c) { return QString::number(c.banco.Numero()); }, true),
            Fixo(80, 15, QStringLiteral("BS2            ")),
            Texto(95, 8, QStringLiteral("data"), [](C c) { return ddmmaaaaBS2(c.execucao.Agora()); }),
            Zeros(103, 17),
            Numerico(120, 3, QStringLiteral("densidade"), [](C c) { return c.banco.Perfil().DensidadeGravacao; }, true),
            Brancos(123, 164),
            Numerico(287, 3, QStringLiteral("versão do layout"), [](C c) { return QString::number(c.banco.Perfil().LayoutVersaoArquivo); }, true),
            Brancos(290, 100),
            Numerico(390, 5, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.execucao.NumeroRemessa); }, true),
            Fixo(395, 6, QStringLiteral("000001")),
        }, {}};
        // The fields run without gaps from column 1 to 400. A title or beneficiary value is read
        // when the line is written, so a refusal thrown by one of these lambdas interrupts that
        // title's record.
        const RegistroCnab detalhe{QStringLiteral("BS2 400: detalhe tipo 1"), 400, true, {
            Fixo(1, 1, QStringLiteral("1")), Zeros(2, 10), Brancos(12, 5),
            Texto(17, 1, QStringLiteral("tipo do avalista"), avalistaBS2),
            Numerico(18, 14, QStringLiteral("CNPJ/CPF do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); }, true),
            Brancos(32, 3),
            Texto(35, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
            Texto(60, 11, QStringLiteral("nosso número"), [](C c) { return bs2(c.banco).CampoNossoNumero(*c.titulo); }),
            Numerico(71, 10, QStringLiteral("código do beneficiário"), [](C c) { return c.cedente.CodigoCedente; }, true),
            Brancos(81, 10),
            Texto(91, 1, QStringLiteral("código da multa"), [](C c) { return c.titulo->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2"); }),
            Numerico(92, 12, QStringLiteral("multa"), [](C c) { return c.titulo->MultaValorFixo ? PercentualX100(c.titulo->PercentualMulta) : QString(); }, true),
            Numerico(104, 4, QStringLiteral("percentual da multa"), [](C c) {
                // Just one of the two fine fields receives a figure: a fixed fine goes to columns
                // 92 to 103 and a percentage to 104 to 107, while the other is handed empty text.
                // The code at 91 says which one to read.
                return c.titulo->MultaValorFixo ? QString() : PercentualX100(c.titulo->PercentualMulta); }, true),
            Numerico(108, 2, QStringLiteral("carteira"), [](C c) { return c.titulo->Carteira().trimmed(); }, true),
            Texto(110, 2, QStringLiteral("comando"), comandoBS2),
            Texto(112, 10, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
            Texto(122, 8, QStringLiteral("vencimento"), [](C c) { return ddmmaaaaBS2(c.titulo->Vencimento()); }),
            Numerico(130, 13, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
            Brancos(143, 5),
            Texto(148, 1, QStringLiteral("modalidade"), [](C c) { return versao2BS2(c) ? QStringLiteral("M") : QStringLiteral("0"); }),
            Texto(149, 1, QStringLiteral("espécie"), [](C c) {
                // Trimmed and put in capitals first, so " dm " still matches DM. A kind other than
                // DM and DS is sent as 9 instead of being refused.
                const QString e = c.titulo->EspecieDoc.trimmed().toUpper();
                return e == QLatin1String("DM") ? QStringLiteral("0") : e == QLatin1String("DS") ? QStringLiteral("6") : QStringLiteral("9"); }),
            Texto(150, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
            Texto(151, 8, QStringLiteral("data do documento"), [](C c) { return ddmmaaaaBS2(c.titulo->DataDocumento); }),
            Brancos(159, 2), Fixo(161, 1, QStringLiteral("0")),
            Numerico(162, 12, QStringLiteral("juros"), [](C c) { return TextoCentavos(c.titulo->ValorMoraJuros); }, true),
            Texto(174, 8, QStringLiteral("data do desconto"), [](C c) {
                // The stored date is sent only with a discount above zero, so a leftover date on a
                // title without a discount does not reach the bank.
                return c.titulo->ValorDesconto > Currency() ? ddmmaaaaBS2(c.titulo->DataDesconto) : QStringLiteral("00000000"); }),
            Numerico(182, 13, QStringLiteral("desconto"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto); }, true),
            // Blanks from version 2, else the rate zero-filled.
            CampoRegistro{195, 11, FormatoCampo::Brancos, QStringLiteral("percentual da multa"), [](C c) {
                // The field is blank-filled so that the empty text of version 2 stays blank; for
                // the older version the zeros must then be added by hand up to the full 11
                // columns.
                return versao2BS2(c) ? QString() : PercentualX100(c.titulo->PercentualMulta).rightJustified(11, u'0'); }, {}, true},
            Numerico(206, 13, QStringLiteral("abatimento ou data limite"), [](C c) {
                // The same 13 columns carry two meanings. From version 2 they hold the rebate in
                // cents; before it, the eight digits of the payment limit and five zeros, so 10
                // April 2025 gives 1004202500000 and an unset limit thirteen zeros.
                return versao2BS2(c) ? TextoCentavos(c.titulo->ValorAbatimento) : ddmmaaaaBS2(c.titulo->DataLimitePagto) + QStringLiteral("00000"); }, true),
            Texto(219, 2, QStringLiteral("inscrição do pagador"), [](C c) {
                // Two-digit codes here, against one digit for the guarantor. A payer without a
                // kind stops the title, while a kind outside the two known ones goes out as 99.
                switch (c.titulo->Sacado().Pessoa) {
                case pFisica: return QStringLiteral("01");
                case pJuridica: return QStringLiteral("02");
                case pNenhum: throw RecusaTitulo(c, QStringLiteral("o tipo de inscrição do pagador não foi informado"));
                default: return QStringLiteral("99");
                } }),
            Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
            Texto(235, 40, QStringLiteral("pagador"), [](C c) { return semAcentosBS2(c.titulo->Sacado().NomeSacado); }),
            Texto(275, 40, QStringLiteral("endereço"), [](C c) { return semAcentosBS2(c.titulo->Sacado().Logradouro); }),
            Texto(315, 12, QStringLiteral("bairro"), [](C c) { return semAcentosBS2(c.titulo->Sacado().Bairro); }),
            Numerico(327, 8, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }, true),
            Texto(335, 15, QStringLiteral("cidade"), [](C c) { return semAcentosBS2(c.titulo->Sacado().Cidade); }),
            Texto(350, 2, QStringLiteral("UF"), [](C c) { return semAcentosBS2(c.titulo->Sacado().UF); }),
            Texto(352, 40, QStringLiteral("pagador"), [](C c) { return semAcentosBS2(c.titulo->Sacado().NomeSacado); }),
            Zeros(392, 2), Fixo(394, 1, QStringLiteral("0")),
            sequenciaBS2(),
        }, {}};
        // Not const, unlike its neighbours, because its writing condition is attached after the
        // fields are listed.
        RegistroCnab nota{QStringLiteral("BS2 400: nota fiscal tipo 2"), 400, true, {
            Fixo(1, 1, QStringLiteral("2")),
            Texto(2, 120, QStringLiteral("e-mail do pagador"), [](C c) { return c.titulo->Sacado().Email; }),
            Brancos(122, 229),
            Numerico(351, 44, QStringLiteral("chave da nota fiscal"), [](C c) {
                // Only the first invoice of the title is sent; a title without invoices still gets
                // the record, with empty text for the key.
                return c.titulo->ListaDadosNFe().empty() ? QString() : c.titulo->ListaDadosNFe().front()->ChaveNFe; }, true),
            sequenciaBS2(),
        }, {}};
        // Compared as text after trimming: " 41" writes the record, "041" does not.
        nota.escrever = [](C c) { return c.titulo->Carteira().trimmed() == QLatin1String("41"); };
        const RegistroCnab trailer{QStringLiteral("BS2 400: trailer"), 400, true, {Fixo(1, 1, QStringLiteral("9")), Brancos(2, 393), sequenciaBS2()}, {}};
        d->layouts.append(LayoutEscrito(c400, {detalhe, nota}, {cabecalho}, {trailer}));
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoBS2::RIDOzBancoBS2(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoBS2()) {}

QString RIDOzBancoBS2::CampoNossoNumero(const RIDOzTitulo &t) const
{
    // Padding never shortens: "123" becomes 00000000123, while a number of twelve digits stays
    // twelve and is caught by the size test. The result is never empty, so reading its first
    // character is valid.
    const QString nn = t.NossoNumero().rightJustified(11, u'0');
    if (nn.size() > 11 || nn[0] != u'0')
        throw ERegistroCnab(QStringLiteral("%1: o nosso número %2 não cabe nas 10 posições do banco %3")
                                .arg(IdentificarTitulo(&t, Boleto().ListadeBoletos().IndexOf(&t)), t.NossoNumero(), NomeNasMensagens()));
    // Dropping the leading zero leaves ten digits, and the check digit restores the width of 11
    // that the detail field at 60 and the free field count on.
    return nn.mid(1) + CalcularDigitoVerificador(t);
}

QString RIDOzBancoBS2::CalcularDigitoVerificador(const RIDOzTitulo &t) const
{
    // Modulus 11, weights 2 to 9 over the eleven digits; remainders 0 and 1 by the layout version.
    RegraDigito r;
    // This switch is at version 6, apart from the one at 2 in versao2BS2. For a nosso número of
    // zeros the weighted sum is 0, so the remainder is 0 and the digit is 1 at the declared
    // version 1.
    const QString zeroUm = Perfil().LayoutVersaoArquivo < 6 ? QStringLiteral("1") : QStringLiteral("0");
    r.porResto = {{0, zeroUm}, {1, zeroUm}};
    return r.digito(DefineNumeroDocumentoModulo(t));
}

QString RIDOzBancoBS2::GerarRegistroHeader240(int, ExecucaoRemessa &) const { throw Exception(kSem240BS2); }

// Empty text means the layout is accepted; the refusal comes back as a value here, not as an
// exception.
QString RIDOzBancoBS2::RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const { return layout == c240 ? kSem240BS2 : QString(); }

void RIDOzBancoBS2::LerRetorno240(LeituraRetorno &) const { throw Exception(kSem240BS2); }

QString RIDOzBancoBS2::CalcularNomeArquivoRemessa() const
{
    const RIDOzBoleto &b = Boleto();
    const QString dir = QDir::cleanPath(b.DirArqRemessa.isEmpty() ? QStringLiteral(".") : b.DirArqRemessa);
    // A name set by the user is taken as it is, even if that file already exists; the numbering
    // below applies only to generated names.
    if (!b.NomeArqRemessa.isEmpty()) return dir + u'/' + b.NomeArqRemessa;
    const QString base = dir + QStringLiteral("/BS2_REM_") + b.Agora().toString(QStringLiteral("ddMMyyyy")) + u'_';
    // Takes the first free suffix: with BS2_REM_05032025_00.rem on disk the answer ends in
    // _01.rem, and a gap left by a deleted file is used again. Nothing is created here, so two
    // calls before the file is written return the same name.
    for (int n = 0; n <= 99; ++n) {
        const QString nome = base + QString::number(n).rightJustified(2, u'0') + QStringLiteral(".rem");
        if (!QFileInfo::exists(nome)) return nome;
    }
    // Stops when all of 00 to 99 are taken, so that an earlier remittance is not overwritten.
    throw Exception(QStringLiteral("Já existem 100 arquivos de remessa de hoje (%1NN.rem): mova ou apague os antigos, ou informe o nome do arquivo.").arg(base));
}

void RIDOzBancoBS2::LerRetorno400(LeituraRetorno &leitura) const
{
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // Positions in this list count from 1, while the mid() calls below count from 0: the carteira
    // at 108 fills columns 108 and 109, and the occurrence right after it is read with mid(109,
    // 2).
    static const QList<CampoRetorno> campos = {
        {120, 10, L::Aparado, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; t.NumeroDocumento = v.texto; }},
        {108, 2, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {154, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {253, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorRecebido = v.valor; }},
        {112, 8, L::DataDDMMAAAA, false, [](T &t, const V &v, R &) { t.DataOcorrencia = v.data; }},
        {146, 8, L::DataDDMMAAAA, true, [](T &t, const V &v, R &) { t.setVencimento(v.data); }},
        {81, 8, L::DataDDMMAAAA, true, [](T &t, const V &v, R &) { t.DataCredito = v.data; }},
    };
    const LinhasRetorno &linhas = leitura.Linhas();
    leitura.LinhaAtual = 1;
    const QString header = linhas.value(0);
    // Columns 77 to 79 hold the bank, as in the remittance header. The fallback of -1 sends a
    // header whose number cannot be read to the same refusal as another bank's file.
    if (!leitura.BancosAceitos.contains(LeituraRetorno::Inteiro(QStringView(header).mid(76, 3), -1)))
        throw Exception(leitura.Boleto().NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + NomeNasMensagens());
    leitura.DataArquivo = leitura.DataDDMMAAAA(QStringView(header).mid(94, 8));
    // The beneficiary's CNPJ/CPF the header carries (that of the remittance), compared before any
    // title is handed over; a header without one is noted.
    CedenteArquivo &ca = leitura.Cedente;
    const QString documento = header.mid(26, 14).trimmed();
    // Only a plain run of digits counts as a document; punctuation or letters lead to the warning
    // branch, and reading goes on without the comparison.
    if (!documento.isEmpty() && OnlyNumber(documento) == documento) {
        ca.lido = true;
        ca.Nome = header.mid(46, 30).trimmed();
        // A CPF leaves trailing blanks in the 14 columns, so after trimming its 11 digits tell a
        // person from a company.
        ca.TipoInscricao = documento.size() == 11 ? pFisica : pJuridica;
        ca.CNPJCPF = documento;
        // Agency and account are passed empty because this header supplies only the document and
        // the name.
        ValidarDadosRetorno(QString(), QString(), false, ca.CNPJCPF);
    } else {
        leitura.Avisar(1, QStringLiteral("o arquivo não traz o CNPJ/CPF do beneficiário: não conferido"));
    }
    // Lines that start with 1 are the titles, so the header and the trailer are left out.
    LerDetalhes400(leitura, [](const QString &l) { return l.startsWith(u'1'); }, [&](RIDOzTitulo &t, const QString &linha) {
        LerCampos(campos, linha, t, leitura);
        t.setNossoNumeroComLargura(linha.mid(59, 11), Perfil().TamanhoMaximoNossoNum);
        DefinirOcorrenciaLida(*this, LeituraRetorno::Inteiro(QStringView(linha).mid(109, 2)), t, leitura);
        // These are the return's own codes: DS is 1 here and 6 in the detail record, so the two
        // mappings are kept apart.
        switch (LeituraRetorno::Inteiro(QStringView(linha).mid(174, 1))) {
        case 0: t.EspecieDoc = QStringLiteral("DM"); break;
        case 1: t.EspecieDoc = QStringLiteral("DS"); break;
        default: t.EspecieDoc = QStringLiteral("OUT");
        }
    });
    // A file without titles is a warning, not a failure, and is reported against the last line.
    if (leitura.TotalTitulos() == 0) leitura.Avisar(linhas.size(), QStringLiteral("arquivo sem títulos"));
}

void RegistrarBancoBS2()
{
    // The factory makes a new object for the given owner on each call; the shared declaration is
    // built when the first one is constructed.
    RegistrarBanco(cobBS2, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoBS2>(b); });
}
