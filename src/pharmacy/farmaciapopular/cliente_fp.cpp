/*
 * Carries calls to the Farmácia Popular service and supplies the address and credentials they
 * need. EnderecoDoModo reads the endpoint from the station's settings, LerCredenciais reads the
 * logins from the database, and ClienteFP::Chamar encodes the call, posts it and decodes the
 * answer. Callers see EServicoFP for configuration, credential and decoding problems, and its
 * subclass EServicoFPIndisponivel when the transport fails or the answer is empty.
 */
#include "pharmacy/farmaciapopular/cliente_fp.h"

#include "fiscal/framework/ssl/dfessl.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>
#include <QUrl>

#include <map>

namespace farmacia::popular {

namespace {

// A setting that is present but empty counts as missing and gives the default too.
QString ajusteFP(const char* chave, const QString& padrao = QString())
{
    const QString v = platform::Settings::value(QStringLiteral("Farmacia"), QLatin1String(chave)).toString();
    return v.isEmpty() ? padrao : v;
}

QString soDigitosCpf(QString s)
{
    s.remove(QLatin1Char('.'));
    s.remove(QLatin1Char('-'));
    return s.trimmed();
}

// Pairs each operation with the result type its answer is decoded as. It is also the list of what
// Chamar accepts, so a new operation must be added here first.
const std::map<QString, QString> kResultados = {
    {QStringLiteral("executarSolicitacao"), QStringLiteral("AutorizacaoDTO")},
    {QStringLiteral("confirmarAutorizacao"), QStringLiteral("ConfirmacaoAutorizacaoDTO")},
    {QStringLiteral("confirmarRecebimento"), QStringLiteral("ConfirmacaoRecebimentoDTO")},
    {QStringLiteral("executarEstorno"), QStringLiteral("ConfirmacaoEstornoDTO")},
};

}  // namespace

EnderecoFP EnderecoDoModo(const QString& modo)
{
    EnderecoFP e;
    // The comparison is case-sensitive: " P " selects production, while "p" or an empty mode
    // selects homologation.
    e.producao = modo.trimmed() == QLatin1String("P");
    e.url = e.producao ? ajusteFP("FPProducao") : ajusteFP("FPHomologacao");
    e.ns = ajusteFP("FPNamespace", QStringLiteral("urn:farmaciapopular-ws"));
    e.arquivoCA = ajusteFP("FPArquivoCA");
    // Only the address is compulsory. The namespace has a default, and an empty arquivoCA just
    // means that Chamar sets no CA file.
    if (e.url.isEmpty())
        // the message says where the address goes: no window edits it
        throw EServicoFP(QStringLiteral("O endereço do serviço Farmácia Popular de %1 não está configurado: é a chave \"%2\" do "
                                        "grupo \"Farmacia\" das configurações desta estação (%3).")
                             .arg(e.producao ? QStringLiteral("produção") : QStringLiteral("homologação"),
                                  e.producao ? QStringLiteral("FPProducao") : QStringLiteral("FPHomologacao"),
                                  platform::Settings::fileName()));
    return e;
}

QString CnpjTeste() { return ajusteFP("FPCnpjTeste"); }

ObjetoFP CredenciaisFP::objeto() const
{
    return ObjetoFP(QStringLiteral("UsuarioFarmaciaDTO"))
        .texto(QStringLiteral("senhaFarmacia"), senhaFarmacia)
        .texto(QStringLiteral("senhaVendedor"), senhaVendedor)
        .texto(QStringLiteral("usuarioFarmacia"), usuarioFarmacia)
        .texto(QStringLiteral("usuarioVendedor"), usuarioVendedor);
}

// Reads both logins afresh on every call; Solicitar, Confirmar and EstornarFP each call it before
// they contact the service.
CredenciaisFP LerCredenciais(QSqlDatabase db, int estacao, int loja, int codigoVendedor)
{
    CredenciaisFP c;
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT COALESCE(farmaciapopular_usuario, ''), COALESCE(farmaciapopular_senha, '') "
                                    "FROM parametros_nota WHERE estacao = :pE AND loja = :pL"),
                     {{QStringLiteral(":pE"), estacao}, {QStringLiteral(":pL"), loja}});
    // Without a row for the station and store the pharmacy's fields stay empty and nothing is
    // thrown; only the seller's two fields are required below.
    if (q.next()) {
        c.usuarioFarmacia = q.value(0).toString().trimmed();
        // The stored password is revealed first and trimmed afterwards, since the blanks to drop
        // are those of the plain text.
        c.senhaFarmacia = platform::Segredos::revelar(q.value(1).toString()).trimmed();
    }
    funcoes::Executa(q, QStringLiteral("SELECT COALESCE(cpf, ''), COALESCE(senhafp, '') FROM vendedores WHERE codigo = :pC"),
                     {{QStringLiteral(":pC"), codigoVendedor}});
    if (q.next()) {
        c.usuarioVendedor = soDigitosCpf(q.value(0).toString());
        c.senhaVendedor = platform::Segredos::revelar(q.value(1).toString()).trimmed();
    }
    // A seller code with no row in vendedores ends here too, because the fields were never filled.
    // The CPF is checked before the password, so one message is given at a time.
    if (c.usuarioVendedor.isEmpty()) throw EServicoFP(QStringLiteral("Favor verificar o CPF do Vendedor no Cadastro de Vendedores"));
    if (c.senhaVendedor.isEmpty()) throw EServicoFP(QStringLiteral("Favor verificar a Senha do Vendedor no Cadastro de Vendedores"));
    return c;
}

QString MensagemServicoIndisponivel(const QString& url)
{
    // Only the host is shown, not the whole address; when the URL has none, the bracketed part is
    // left out of the message.
    const QString servidor = QUrl(url).host();
    return QStringLiteral("O serviço do Programa Farmácia Popular não respondeu%1.\r"
                          "Confira a conexão desta estação com a internet e peça a autorização de novo em alguns instantes.\r"
                          "Se o serviço continuar fora do ar, retire da venda os produtos do programa ou venda-os fora do "
                          "programa, pelo preço normal.")
        .arg(servidor.isEmpty() ? QString() : QStringLiteral(" (servidor %1)").arg(servidor));
}

ObjetoFP ClienteFP::Chamar(const QString& operacao, const ObjetoFP& in0, const CredenciaisFP& credenciais)
{
    // An unknown operation is refused before anything is encoded or sent.
    const auto r = kResultados.find(operacao);
    if (r == kResultados.end()) throw EServicoFP(QStringLiteral("Operação não suportada: ") + operacao);
    AnsiString pedido(CodificarChamada(endereco_.ns, operacao, in0, credenciais.objeto()));
    QByteArray resposta;
    try {
        TDFeSSL ssl;
        ssl.SetSSLHttpLib(httpWinHttp);
        ssl.SetUseCertificateHTTP(false);
        if (!endereco_.arquivoCA.isEmpty()) ssl.SetArquivoCA(endereco_.arquivoCA);
        // an RPC fault comes with status 500: its body is read below
        resposta = ssl.Enviar(pedido, endereco_.url, QString(), QStringLiteral("text/xml; charset=utf-8"), QString(), false).bytes();
        // An empty body cannot be decoded, so it counts as no answer.
        if (resposta.isEmpty()) throw EServicoFPIndisponivel(MensagemServicoIndisponivel(endereco_.url));
    } catch (const EServicoFP&) {
        // Lets the exception raised just above through unchanged; without this branch the general
        // one below would catch it and build it anew.
        throw;
    } catch (const std::exception&) {
        // the transport's own text (its error numbers and the address in English) tells the cashier nothing
        throw EServicoFPIndisponivel(MensagemServicoIndisponivel(endereco_.url));
    }
    // Decoding has its own block, outside the transport's: an answer that arrived but cannot be
    // decoded keeps its own message and is not reported as an unreachable service.
    try {
        return DecodificarResposta(resposta, operacao, r->second);
    } catch (const ECodificacaoFP& e) {
        throw EServicoFP(e.Message());
    }
}

}  // namespace farmacia::popular
