/*
 * Builds the declaration of this bank once, from a copy of Itaú's, and swaps its 400 layout for
 * records shared with the Santander variant and with Pine. Remittances then follow that
 * declaration, while the overrides refuse the 240 layout. Reading a return first checks the bank
 * number and the beneficiary code, then hands the lines to Itaú's reader.
 */
#include "banking/banks/bancosofisaitau.h"

#include "banking/banks/bancopine.h"
#include "banking/banks/bancosofisasantander.h"
#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

const QString kSem240SofisaItau = QStringLiteral("Não permitido para o layout deste banco.");

std::shared_ptr<const DeclaracaoBanco> declaracaoSofisaItau()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        // Copies the declaration Itaú returns, so the changes below stay out of Itaú's own.
        auto d = std::make_shared<DeclaracaoBanco>(*RIDOzBancoItau::DeclaracaoItau());
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoSofisaItau");
        p.Nome = QStringLiteral("BANCO SOFISA SA");
        p.NumeroCorrespondente = 637;
        p.NumerosRetorno = {637};
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("sofisaitau"));
        // Starts from the detail of the Santander variant. The nosso número here fills 74-86, the
        // place where that detail puts twelve digits and a check digit.
        RegistroCnab detalhe = ComCampos(RIDOzBancoSofisaSantander::Detalhe400Sofisa(QString()), QStringLiteral("Sofisa Itaú 444: detalhe tipo 1"), {
            Numerico(74, 13, QStringLiteral("nosso número"), [](C c) { return c.titulo->NossoNumero(); }, true),
            Texto(108, 1, QStringLiteral("carteira"), [](C c) {
                // Text that is not a number converts to 0 and is refused as well, while "0109"
                // passes because the comparison is numeric.
                if (c.titulo->Carteira().trimmed().toInt() != 109)
                    throw RecusaTitulo(c, QString::fromUtf8("Carteira não permitida, aceita por enquanto apenas carteira 109(Código 4)."));
                return QStringLiteral("4"); }),
            Zeros(143, 5),
            Numerico(401, 44, QStringLiteral("chave da NF-e"), [](C c) {
                // One key fits the record, so the first invoice is used; an empty list gives an
                // empty text.
                return c.titulo->ListaDadosNFe().empty() ? QString() : c.titulo->ListaDadosNFe().front()->ChaveNFe; }, true),
        });
        detalhe.largura = 444;
        for (LayoutBanco &l : d->layouts)
            if (l.layout == c400) {
                l = LayoutEscrito(c400, {detalhe, RIDOzBancoPine::Mensagem400(QStringLiteral("Sofisa Itaú 400: mensagens tipo 2"), 5,
                                                                              [](const RIDOzTitulo &t) { return t.Mensagem; })},
                                  {RIDOzBancoSofisaSantander::Cabecalho400Sofisa(QStringLiteral("Sofisa Itaú 400: header"))},
                                  {RIDOzBancoPine::Trailer400(QStringLiteral("Sofisa Itaú 400: trailer"))});
                // Set after the assignment above, which replaces the whole layout. The NF-e key
                // ends at 401 + 44 - 1 = 444.
                l.larguraDetalhe = 444;
            }
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoSofisaItau::RIDOzBancoSofisaItau(RIDOzBanco *owner) : RIDOzBancoItau(owner, declaracaoSofisaItau()) {}

QString RIDOzBancoSofisaItau::GerarRegistroHeader240(int, ExecucaoRemessa &) const { throw Exception(kSem240SofisaItau); }

QString RIDOzBancoSofisaItau::RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const { return layout == c240 ? kSem240SofisaItau : QString(); }

void RIDOzBancoSofisaItau::LerRetorno400(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    if (!leitura.BancosAceitos.contains(LeituraRetorno::Inteiro(QStringView(linhas.value(0)).mid(76, 3), -1)))
        throw Exception(leitura.Boleto().NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + NomeNasMensagens());
    // The beneficiary code of the first title line (what the remittance writes at 18-37), compared
    // before any title is read unless the component takes the file's beneficiary.
    QString primeiro;
    // Skips the header and the last line; if no title line lies between them, primeiro stays empty
    // and the code comparison is skipped.
    for (qsizetype i = 1; i + 1 < linhas.size() && primeiro.isEmpty(); ++i)
        if (linhas[i].startsWith(u'1')) primeiro = linhas[i];
    const QString codigo = primeiro.mid(17, 20).trimmed();
    const RIDOzCedente &c = Boleto().Cedente();
    // Either of the two configured codes is enough for the file to be accepted.
    if (!Boleto().LeCedenteRetorno && !primeiro.isEmpty() && codigo != c.CodigoTransmissao.trimmed() && codigo != c.CodigoCedente.trimmed())
        throw Exception(QStringLiteral("Código do Cedente do arquivo inválido ") + codigo);
    RIDOzBancoItau::LerRetorno400(leitura);
    // Assigned after the inherited reader has run, so the code taken from the title line is the
    // one that remains.
    leitura.Cedente.CodigoCedente = codigo;
}

void RegistrarBancoSofisaItau()
{
    RegistrarBanco(cobBancoSofisaItau, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoSofisaItau>(b); });
}
