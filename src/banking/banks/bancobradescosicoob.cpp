/*
 * Issues slips and CNAB 400 files for a cooperative that collects through Bradesco, and reads the
 * returns. Free functions describe the header, detail and message records as lists of fields whose
 * lambdas fetch values from the title and the beneficiary when a line is written. One shared
 * declaration joins those records to the profile, the code table and the family's slip frame.
 * FormataNossoNumero is the common source of the eleven characters for both the slip and the
 * remittance, so the two agree. The return reader fills in the file's beneficiary and has it
 * checked before the titles are read.
 */
#include "banking/banks/bancobradescosicoob.h"

#include "banking/banks/bancobic.h"
#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

QString ddmmaaSicoob(TDateTime d) { return d.toString(QStringLiteral("ddMMyy")); }

// Gives the number formatter the signature a record field expects, so the detail writes the same
// eleven characters as the slip.
QString formatadoSicoob(C c) { return RIDOzBancoBradescoSICOOB::FormataNossoNumero(*c.titulo, c.cedente); }

// A person type that is neither of the two gives "00", which is what a title without a guarantor's
// type ends up with.
QString inscricaoSicoob(RIDOzPessoa p) { return p == pFisica ? QStringLiteral("01") : p == pJuridica ? QStringLiteral("02") : QStringLiteral("00"); }

// Shared by the detail and the message record, so both draw on the one line counter of the run;
// the header has its 000001 fixed.
CampoRegistro sequenciaSicoob() { return Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true); }

RegistroCnab cabecalhoSicoob()
{
    // The fields must cover 1-400 without gap or overlap: each one starts where the one before it
    // ends, for instance 118 + 277 = 395, where the sequence begins.
    RegistroCnab r{QStringLiteral("Bradesco-Sicoob 400: header"), 400, true, {}, {}};
    r.campos = {
        Fixo(1, 11, QStringLiteral("01REMESSA01")), Fixo(12, 15, QStringLiteral("COBRANCA")),
        Numerico(27, 13, QStringLiteral("agência"), [](C c) { return c.cedente.Agencia() + c.cedente.AgenciaDigito; }, true),
        Numerico(40, 7, QStringLiteral("código do beneficiário"), [](C c) { return c.cedente.CodigoCedente; }, true),
        Texto(47, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Numerico(77, 3, QStringLiteral("banco correspondente"), [](C c) { return QString::number(c.banco.NumeroCorrespondente()); }, true),
        Fixo(80, 15, QStringLiteral("BANCOOB")),
        Texto(95, 6, QStringLiteral("data"), [](C c) { return ddmmaaSicoob(c.execucao.Agora()); }),
        Brancos(101, 8), Fixo(109, 2, QStringLiteral("SX")),
        Numerico(111, 7, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.execucao.NumeroRemessa); }, true),
        Brancos(118, 277), Fixo(395, 6, QStringLiteral("000001")),
    };
    return r;
}

// The record written for each title. Amounts go out in cents, dates with a two-digit year, and the
// nosso número is split into its eleven characters at 71-81 and the digit at 82.
RegistroCnab detalheSicoob()
{
    RegistroCnab r{QStringLiteral("Bradesco-Sicoob 400: detalhe"), 400, true, {}, {}};
    r.campos = {
        Fixo(1, 1, QStringLiteral("1")), Zeros(2, 19),
        Numerico(21, 10, QStringLiteral("agência"), [](C c) { return c.cedente.Agencia() + c.cedente.AgenciaDigito; }, true),
        Numerico(31, 7, QStringLiteral("código do beneficiário"), [](C c) { return c.cedente.CodigoCedente; }, true),
        Texto(38, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Zeros(63, 8),
        Numerico(71, 11, QStringLiteral("nosso número"), formatadoSicoob, true),
        Texto(82, 1, QStringLiteral("dígito do nosso número"), [](C c) { return c.banco.CalcularDigitoVerificador(*c.titulo); }),
        Numerico(83, 10, QStringLiteral("desconto por dia"), [](C c) { return TextoCentavos(c.titulo->ValorDescontoAntDia); }, true),
        Texto(93, 1, QStringLiteral("emissão"), [](C c) { return c.cedente.ResponEmissao == tbCliEmite ? QStringLiteral("2") : QStringLiteral("1"); }),
        Fixo(94, 1, QStringLiteral("N")), Brancos(95, 14),
        Texto(109, 2, QStringLiteral("comando"), [](C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }),
        Texto(111, 10, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(121, 6, QStringLiteral("vencimento"), [](C c) { return ddmmaaSicoob(c.titulo->Vencimento()); }),
        Numerico(127, 13, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Zeros(140, 8),
        // the bank's code of the species, else the species as held (its first two characters)
        Texto(148, 2, QStringLiteral("espécie"), [](C c) { return RIDOzBancoFamiliaBradesco::EspecieDoBanco(c.banco, c.titulo->EspecieDoc.trimmed()); }),
        Fixo(150, 1, QStringLiteral("N")),
        Texto(151, 6, QStringLiteral("data do documento"), [](C c) { return ddmmaaSicoob(c.titulo->DataDocumento); }),
        CampoRegistro{157, 4, FormatoCampo::Zeros, QStringLiteral("instruções"), [](C c) { return c.banco.InstrucoesProtesto(*c.titulo); }, {}, true},
        Numerico(161, 13, QStringLiteral("juros"), [](C c) { return TextoCentavos(RIDOzBancoClass::ValorMoraJurosDia(*c.titulo)); }, true),
        Texto(174, 6, QStringLiteral("data do desconto"), [](C c) {
            const TDateTime d = c.titulo->DataDesconto;
            // Dates before 1 January 2000 count as no discount date and give six zeros; that day
            // itself is still written, as "010100".
            return d < TDateTime::encodeDate(2000, 1, 1) ? QStringLiteral("000000") : ddmmaaSicoob(d); }),
        Numerico(180, 13, QStringLiteral("desconto"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto); }, true),
        Zeros(193, 13),
        Numerico(206, 13, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        Texto(219, 2, QStringLiteral("tipo do pagador"), [](C c) { return inscricaoSicoob(c.titulo->Sacado().Pessoa); }),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        Texto(235, 40, QStringLiteral("nome do pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
        Texto(275, 40, QStringLiteral("endereço"), [](C c) {
            const RIDOzSacado &s = c.titulo->Sacado();
            // Empty parts keep their separator: "Rua A", "10", no bairro, "Recife", "PE" gives two
            // blanks between "10" and "Recife".
            return QStringList{s.Logradouro, s.Numero, s.Bairro, s.Cidade, s.UF}.join(u' '); }),
        Texto(315, 12, QStringLiteral("mensagem"), [](C c) { return c.titulo->Mensagem.value(0); }),
        // the CEP's eight digits (as typed, a hyphen would push its last digit out)
        Texto(327, 8, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }),
        Brancos(335, 1),
        Numerico(336, 14, QStringLiteral("CNPJ/CPF do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); }, true),
        Texto(350, 2, QStringLiteral("tipo do avalista"), [](C c) { return inscricaoSicoob(c.titulo->Sacado().SacadoAvalista.Pessoa); }),
        Texto(352, 43, QStringLiteral("nome do avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
        sequenciaSicoob(),
    };
    return r;
}

// Lines two to five of the message, written only when it has two lines or more.
RegistroCnab mensagemSicoob()
{
    RegistroCnab r{QStringLiteral("Bradesco-Sicoob 400: mensagem"), 400, true, {}, [](C c) { return c.titulo->Mensagem.size() >= 2; }};
    r.campos = {Fixo(1, 1, QStringLiteral("2"))};
    for (int i = 0; i < 4; ++i)
        r.campos << Texto(2 + 80 * i, 80, QStringLiteral("mensagem %1").arg(i + 2), [i](C c) { return c.titulo->Mensagem.value(i + 1); });
    r.campos << Brancos(322, 45)
             << Numerico(367, 3, QStringLiteral("carteira"), [](C c) {
                    bool ok = false;
                    // A carteira that is not a number is written as zero instead of stopping the
                    // file; "09" becomes 9 and the field fills it to three places.
                    const int k = c.titulo->Carteira().trimmed().toInt(&ok);
                    return QString::number(ok ? k : 0); }, true)
             << Zeros(370, 25) << sequenciaSicoob();
    return r;
}

std::shared_ptr<const DeclaracaoBanco> declaracaoSicoob()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoBradescoSICOOB");
        // The slip carries 237 while the remittance header and the accepted returns use 756, so
        // these numbers are not interchangeable.
        p.Numero = 237;
        p.Digito = 2;
        p.Nome = QStringLiteral("Bradesco");
        p.NomeMensagens = QStringLiteral("Bradesco Sicoob");
        p.NumeroCorrespondente = 756;
        p.NumerosRetorno = {756};
        // Six digits here, with two of the year and three of the covenant, make up the eleven of
        // FormataNossoNumero.
        p.TamanhoMaximoNossoNum = 6;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 7;
        p.TamanhoCarteira = 2;
        // Reads the title without testing the pointer, so the frame has to be asked for with a
        // title at hand.
        const ProvedorTexto onze = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return RIDOzBancoBradescoSICOOB::FormataNossoNumero(*t, b.Cedente());
        };
        // the digit over "9" and the eleven; the box is the eleven and the digit
        RIDOzBancoFamiliaBradesco::DeclararQuadroOnze(*d, {onze, [](const RIDOzBancoClass &, const RIDOzTitulo *t) {
            // Pads to two digits but does not cut: "9" becomes "09", while a longer carteira stays
            // as long as it is.
            return OnlyNumber(t->Carteira()).rightJustified(2, u'0');
        }, QStringLiteral("9"), false});
        RIDOzBancoFamiliaBradesco::DeclararInstrucoes(*d);
        d->inteiros.insert(QStringLiteral("DefinePosicaoNossoNumeroRetorno:c400"), 76);
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("bradescosicoob"));
        d->layouts.append(LayoutEscrito(c400, {detalheSicoob(), mensagemSicoob()}, {cabecalhoSicoob()},
                                        {RIDOzBancoBic::Rodape400(QStringLiteral("Bradesco-Sicoob 400: trailer"))}));
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoBradescoSICOOB::RIDOzBancoBradescoSICOOB(RIDOzBanco *owner) : RIDOzBancoFamiliaBradesco(owner, declaracaoSicoob()) {}

QString RIDOzBancoBradescoSICOOB::FormataNossoNumero(const RIDOzTitulo &t, const RIDOzCedente &c)
{
    // For a document of 2024, covenant "12" and number "345" this gives "24" + "012" + "000345" =
    // "24012000345". A covenant "12345" is cut to "123". The number is padded and not cut, so the
    // total of eleven depends on it having at most six digits.
    return t.DataDocumento.toString(QStringLiteral("yy")) + c.Convenio.rightJustified(3, u'0').left(3) +
           t.NossoNumero().rightJustified(6, u'0');
}

QString RIDOzBancoBradescoSICOOB::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    // Borrows Bic's rule for the text but looks the motive up in this bank's own table.
    return RIDOzBancoBic::MotivoOuOutros(Tabela(), tipo, codigo);
}

void RIDOzBancoBradescoSICOOB::LerRetorno400(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    // A reference, so what is set below lands in the reading itself and not in a copy.
    CedenteArquivo &ca = LerCabecalhoRetorno400(*this, leitura);
    const QString header = linhas.value(0), primeiro = linhas.value(1);
    // mid counts from 0, so offset 100 is position 101 of the header; the agency's digit follows
    // at 105 and the account at 106.
    ca.Agencia = header.mid(100, Perfil().TamanhoAgencia).trimmed();
    ca.AgenciaDigito = header.mid(104, 1);
    ca.Conta = header.mid(105, Perfil().TamanhoConta).trimmed();
    ca.ContaDigito = header.mid(112, 1);
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(108, 5));
    // A date of zeros leaves DataArquivo as it was.
    if (LeituraRetorno::Inteiro(header.mid(94, 6)) > 0) leitura.DataArquivo = leitura.DataDDMMAA(header.mid(94, 6));
    // The CNPJ/CPF is taken from the first line after the header, since the check further down
    // needs it before any title has been read.
    ca.CNPJCPF = primeiro.mid(3, 14);
    // Code 1 means a natural person; whatever else the two positions hold counts as a company.
    ca.TipoInscricao = LeituraRetorno::Inteiro(primeiro.mid(1, 2)) == 1 ? pFisica : pJuridica;
    ValidarDadosRetorno(ca.Agencia, ca.Conta, false, ca.CNPJCPF);
    LerTitulos400(leitura);
}

void RegistrarBancoBradescoSICOOB()
{
    RegistrarBanco(cobBradescoSICOOB, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoBradescoSICOOB>(b); });
}
