/*
 * Declares Banco Industrial do Brasil as a variation on Banco Original: one shared declaration
 * holds the bank's profile, barcode free field, code table and CNAB 400 remittance records, and
 * each bank object is built on it. The records start from Pine's layouts and replace or add fields
 * through ComCampos. A title that has a guarantor changes several detail fields and also gets a
 * type 5 record, all decided by one test. For returns, the overrides take the beneficiary code
 * from the first title line, compare it with the configured one, and adjust two document fields
 * and one species code.
 */
#include "banking/banks/bancoindustrialbrasil.h"

#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;
using VIRaUtil::TiraAcentos;

namespace {

using C = const ContextoRegistro &;

// The guarantor's CNPJ/CPF alone decides; a name without a document counts as no guarantor.
bool temAvalistaIndustrial(const RIDOzTitulo &t) { return !t.Sacado().SacadoAvalista.CNPJCPF.isEmpty(); }

// Anything other than pFisica yields "04", so call it only once a guarantor is known to exist.
QString inscricaoAvalistaIndustrial(const RIDOzTitulo &t)
{
    return t.Sacado().SacadoAvalista.Pessoa == pFisica ? QStringLiteral("03") : QStringLiteral("04");
}

RegistroCnab avalistaIndustrial()
{
    // Pointer to member, captured by value in the lambdas below, so each reads the guarantor of
    // the title being written.
    const RIDOzSacadoAvalista RIDOzSacado::*a = &RIDOzSacado::SacadoAvalista;
    RegistroCnab r = ComCampos(RIDOzBancoPine::Avalista400(QString()), QStringLiteral("Industrial 400: beneficiário final tipo 5"), {
        Texto(122, 2, QStringLiteral("inscrição do avalista"), [](C c) { return inscricaoAvalistaIndustrial(*c.titulo); }),
        Texto(138, 40, QStringLiteral("endereço do avalista"), [a](C c) {
            const RIDOzSacadoAvalista &v = c.titulo->Sacado().*a;
            return TiraAcentos(v.Logradouro + u' ' + v.Numero + u' ' + v.Complemento); }),
        Texto(178, 12, QStringLiteral("bairro do avalista"), [a](C c) { return TiraAcentos((c.titulo->Sacado().*a).Bairro); }),
        Texto(198, 15, QStringLiteral("cidade do avalista"), [a](C c) { return TiraAcentos((c.titulo->Sacado().*a).Cidade); }),
        Texto(213, 2, QStringLiteral("UF do avalista"), [a](C c) { return TiraAcentos((c.titulo->Sacado().*a).UF); }),
    });
    // Without this condition the type 5 record would also go out for titles that have no
    // guarantor.
    r.escrever = [](C c) { return temAvalistaIndustrial(*c.titulo); };
    return r;
}

std::shared_ptr<const DeclaracaoBanco> declaracaoIndustrial()
{
    // Built on the first call and then shared by all objects of this bank, so the lambdas take
    // bank and title as arguments and keep no state of their own.
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoIndustrialBrasil");
        p.Numero = 604;
        p.Digito = 1;
        p.Nome = QStringLiteral("BCO INDUSTRIAL");
        p.TamanhoMaximoNossoNum = 10;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 7;
        p.TamanhoCarteira = 3;
        // Must come before the changes below: they wrap or replace what Original's set-up leaves
        // in the declaration.
        RIDOzBancoOriginal::DeclararQuadroOriginal(*d);
        // Free field: agency 4, carteira 3, operation 7 and nosso número 10 make 24 positions,
        // followed by the check digit. A title in carteira "4" contributes "110" here.
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            const RIDOzCedente &c = b.Cedente();
            return FormatarCampo(c.Agencia(), 4, FormatoCampo::Zeros) +
                   FormatarCampo(RIDOzBancoIndustrialBrasil::CarteiraCodigoBarras(t->Carteira()), 3, FormatoCampo::Zeros) +
                   FormatarCampo(c.Operacao, 7, FormatoCampo::Zeros) + FormatarCampo(t->NossoNumero(), 10, FormatoCampo::Zeros) +
                   b.CalcularDigitoVerificador(*t);
        };
        // Copied before the insert below replaces the same key; looking it up inside the new
        // lambda would make it call itself without end.
        const ProvedorTexto caixa = d->provedores.value(QStringLiteral("MontarCampoNossoNumero"));
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [caixa](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            // The match is on the exact text, so the short forms that CarteiraCodigoBarras
            // translates are refused here.
            if (t->Carteira() != QLatin1String("121") && t->Carteira() != QLatin1String("110"))
                throw Exception(QString::fromUtf8("Carteira Inválida.\r\nUtilize \"121 ou 110\""));
            return caixa(b, t);
        });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("industrial"));
        // Layers Original's detail fields over Pine's record; the bank's own fields go on top of
        // that further down.
        const RegistroCnab original = ComCampos(RIDOzBancoPine::Detalhe400(QString()), QString(), RIDOzBancoOriginal::CamposDetalhe(true));
        QList<CampoRegistro> campos;
        campos << Texto(2, 2, QStringLiteral("inscrição"), [](C c) {
                      // With a guarantor, this field and the next describe the guarantor instead
                      // of the beneficiary. Both must use the same test, or the type and the
                      // number would belong to different parties.
                      if (temAvalistaIndustrial(*c.titulo)) return inscricaoAvalistaIndustrial(*c.titulo);
                      return c.cedente.TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02"); })
               << Numerico(4, 14, QStringLiteral("CNPJ/CPF"), [](C c) {
                      return OnlyNumber(temAvalistaIndustrial(*c.titulo) ? c.titulo->Sacado().SacadoAvalista.CNPJCPF : c.cedente.CNPJCPF()); }, true)
               << Texto(108, 1, QStringLiteral("carteira"), [](C c) {
                      // Text with anything but digits counts as 0 and gives "0". "110" gives "4"
                      // and "121" gives "6".
                      const int n = OnlyNumber(c.titulo->Carteira()) == c.titulo->Carteira() ? c.titulo->Carteira().toInt() : 0;
                      return n == 4 || n == 110 ? QStringLiteral("4") : n == 6 || n == 121 ? QStringLiteral("6") : QStringLiteral("0"); })
               << Texto(111, 10, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; })
               << Texto(148, 2, QStringLiteral("espécie"), [](C c) {
                      const QString especie = c.titulo->EspecieDoc.trimmed();
                      bool achou = false;
                      // The table's code wins. A species it lacks goes out unchanged if it has
                      // exactly two characters; three characters refuse the title.
                      const QString codigo = c.banco.Declaracao().tabela->Especie(c400, especie, &achou);
                      if (achou) return codigo;
                      if (especie.size() != 2) throw RecusaTitulo(c, QStringLiteral("a espécie \"%1\" não tem as 2 posições do campo").arg(especie));
                      return especie; })
               << CampoRegistro{352, 30, FormatoCampo::Direita, QStringLiteral("avalista"), [](C c) {
                      return temAvalistaIndustrial(*c.titulo) ? c.titulo->Sacado().SacadoAvalista.NomeAvalista.trimmed() : QString(); }, {}, false}
               << Brancos(382, 10);
        const RegistroCnab detalhe = ComCampos(original, QStringLiteral("Industrial 400: detalhe tipo 1"), campos);
        d->layouts.append(LayoutEscrito(c400, {
            detalhe, avalistaIndustrial(), RIDOzBancoPine::NFe400(QStringLiteral("Industrial 400: notas fiscais tipo 4")),
        }, {ComCampos(RIDOzBancoPine::Cabecalho400(QString(), QStringLiteral("604"), QStringLiteral("BCO INDUSTRIAL")),
                      QStringLiteral("Industrial 400: header"), {})},
           {RIDOzBancoPine::Trailer400(QStringLiteral("Industrial 400: trailer"))}));
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoIndustrialBrasil::RIDOzBancoIndustrialBrasil(RIDOzBanco *owner) : RIDOzBancoOriginal(owner, declaracaoIndustrial()) {}

// Used for the barcode only; "110", "121" and any other text pass through unchanged.
QString RIDOzBancoIndustrialBrasil::CarteiraCodigoBarras(const QString &carteira)
{
    if (carteira == QLatin1String("D") || carteira == QLatin1String("4")) return QStringLiteral("110");
    if (carteira == QLatin1String("6")) return QStringLiteral("121");
    return carteira;
}

// mid counts from 0, so this is columns 18 to 37 of the first title line; the header is ignored.
QString RIDOzBancoIndustrialBrasil::CodigoCedenteArquivo(const QString &, const QString &primeiro) const { return primeiro.mid(17, 20); }

void RIDOzBancoIndustrialBrasil::ConferirCedenteArquivo(const CedenteArquivo &ca, LeituraRetorno &leitura) const
{
    if (ca.CNPJCPF.isEmpty()) return;  // no title line: nothing of the beneficiary to compare
    const RIDOzBoleto &b = Boleto();
    // Only the CNPJ/CPF is handed over for checking; the code is compared separately below.
    ValidarDadosRetorno(QString(), QString(), false, ca.CNPJCPF);
    // Padding is trimmed on both sides, so "123  " matches "123". LeCedenteRetorno skips this
    // comparison.
    if (!b.LeCedenteRetorno && ca.CodigoCedente.trimmed() != b.Cedente().CodigoCedente.trimmed())
        throw Exception(QString::fromUtf8("O Código de cedente do arquivo %1 não é o mesmo do componente %2.").arg(ca.CodigoCedente, b.Cedente().CodigoCedente));
    leitura.Cedente.CodigoCedente = ca.CodigoCedente.trimmed();
}

const QList<CampoRetorno> &RIDOzBancoIndustrialBrasil::CamposRetorno() const
{
    // Original's fields with the document numbers the other way round.
    static const QList<CampoRetorno> campos = [this] {
        // The qualified call gets the parent's list without re-entering this override, and the
        // changes are made on a copy.
        QList<CampoRetorno> c = RIDOzBancoOriginal::CamposRetorno();
        // Indexes 0 and 3 rely on the order of Original's list; reordering it there would redirect
        // the wrong fields here.
        c[0].aplicar = [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.SeuNumero = v.texto; };
        c[3].aplicar = [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.NumeroDocumento = v.texto; };
        return c;
    }();
    return campos;
}

// Code 99 becomes "OUT" whatever the current species is; other codes follow Original's rule.
QString RIDOzBancoIndustrialBrasil::EspecieRetorno(int codigo, const QString &atual) const
{
    return codigo == 99 ? QStringLiteral("OUT") : RIDOzBancoOriginal::EspecieRetorno(codigo, atual);
}

void RegistrarBancoIndustrialBrasil()
{
    RegistrarBanco(cobBancoIndustrialBrasil, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoIndustrialBrasil>(b); });
}
