#include "invoicing/config/tabelas/atualizador.h"

#include "invoicing/config/tabelas/esquemas.h"
#include "platform/download.h"
#include "platform/exception.h"
#include "platform/gravacao_inteira.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace fiscalconfig {

namespace {

const QString kGrupoAtualizacao = QStringLiteral("Fiscal");

QString comBarraAtualizacao(const QString& base) { return base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/'); }

ResultadoAtualizacao caixaAtualizacao(ResultadoAtualizacao::Caixa caixa, const QString& mensagem, bool ok = false)
{
    return {caixa, mensagem, ok};
}

}  // namespace

EnderecosAtualizacao EnderecosAtualizacao::Ler()
{
    auto s = [](const char* chave) { return platform::Settings::value(kGrupoAtualizacao, QLatin1String(chave)).toString().trimmed(); };
    return {s("EnderecoTabelaNCM"), s("EnderecoSchemas"), s("ArquivoCAAtualizacao")};
}

void EnderecosAtualizacao::Gravar() const
{
    platform::Settings::setValue(kGrupoAtualizacao, QStringLiteral("EnderecoTabelaNCM"), ncm);
    platform::Settings::setValue(kGrupoAtualizacao, QStringLiteral("EnderecoSchemas"), esquemas);
    platform::Settings::setValue(kGrupoAtualizacao, QStringLiteral("ArquivoCAAtualizacao"), arquivoCA);
}

QString AvisoTabelaNcmVazia(QSqlDatabase db)
{
    if (funcoes::ValorSQL(QStringLiteral("SELECT EXISTS (SELECT 1 FROM ncm)"), {}, db).toBool()) return {};
    return QStringLiteral("A tabela NCM está vazia: as vendas com NFC-e e as NF-e serão recusadas até que ela seja "
                          "importada.\rImporte-a em Utilitários > Atualizar Tabelas (\"Online\", ou \"Selecionar "
                          "Arquivo\" com o arquivo da tabela IBPT do seu estado).");
}

AtualizadorTabelas::AtualizadorTabelas(QSqlDatabase db, QString pastaDados, EnderecosAtualizacao enderecos)
    : db_(std::move(db)), pasta_(std::move(pastaDados)), enderecos_(std::move(enderecos))
{
}

QString AtualizadorTabelas::PastaEsquemas(PacoteEsquemas pacote)
{
    switch (pacote) {
    case PacoteEsquemas::NFe: return QStringLiteral("NFe/SchemasNFe");
    case PacoteEsquemas::CTe: return QStringLiteral("CTe/SchemasCTe");
    case PacoteEsquemas::MDFe: return QStringLiteral("MDFe/SchemasMDFe");
    }
    return {};
}

QString AtualizadorTabelas::NomePacote(PacoteEsquemas pacote)
{
    switch (pacote) {
    case PacoteEsquemas::NFe: return QStringLiteral("SchemasNFe.zip");
    case PacoteEsquemas::CTe: return QStringLiteral("SchemasCTe.zip");
    case PacoteEsquemas::MDFe: return QStringLiteral("SchemasMDFe.zip");
    }
    return {};
}

bool AtualizadorTabelas::baixar(const QString& url, const QString& destino, QString* erro, bool* naoGravado) const
{
    if (naoGravado) *naoGravado = false;
    if (const QString recusa = platform::ClienteDownload::recusaEndereco(url); !recusa.isEmpty()) {
        *erro = recusa;
        return false;
    }
    platform::OpcoesDownload o;
    o.arquivoCA = enderecos_.arquivoCA;
    o.cabecalhos = {QStringLiteral("Accept: */*")};
    QFile f(destino);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *erro = QStringLiteral("Não foi possível gravar %1").arg(destino);
        return false;
    }
    platform::ClienteDownload cliente(o);
    const platform::RespostaDownload r = cliente.get(url, &f);
    // the last bytes are still in the file's buffer: a disk that cannot take them fails here
    const bool gravado = f.flush() && f.error() == QFileDevice::NoError;
    f.close();
    if (!r.ok || !gravado) {
        QFile::remove(destino);
        *erro = gravado ? r.erro : platform::MensagemNaoGravado(destino);
        if (naoGravado) *naoGravado = !gravado;
        return false;
    }
    return true;
}

ResultadoAtualizacao AtualizadorTabelas::importar(const TabelaIbpt& tabela, const ProgressoNcm& progresso)
{
    try {
        // a damaged file is refused by the import itself; a whole one that shrinks the table is asked about
        if (tabela.problemas.isEmpty()) {
            const QString pergunta = PerguntaSubstituicaoNcm(CompararNcm(db_, tabela));
            if (!pergunta.isEmpty() && !(pergunta_ && pergunta_(pergunta)))
                return caixaAtualizacao(ResultadoAtualizacao::Caixa::Alerta,
                                        QStringLiteral("A tabela NCM não foi alterada."));
        }
        ImportarNcm(db_, tabela, progresso);
    } catch (const Exception& e) {
        return caixaAtualizacao(ResultadoAtualizacao::Caixa::Erro, QStringLiteral("Erro ao Importar ") + e.Message());
    }
    return caixaAtualizacao(ResultadoAtualizacao::Caixa::Aviso, QStringLiteral("Tabela Atualizada com Sucesso"), true);
}

ResultadoAtualizacao AtualizadorTabelas::AtualizarNcmArquivo(const QString& arquivo, const ProgressoNcm& progresso)
{
    if (arquivo.isEmpty()) return {};
    TabelaIbpt tabela;
    try {
        tabela = LerArquivoTabelaIbpt(arquivo);
    } catch (const Exception& e) {
        return caixaAtualizacao(ResultadoAtualizacao::Caixa::Alerta, e.Message());
    }
    return importar(tabela, progresso);
}

ResultadoAtualizacao AtualizadorTabelas::AtualizarNcmOnline(const QString& uf, const ProgressoNcm& progresso)
{
    const QString pasta = pasta_ + QStringLiteral("/TabelaNCM");
    QDir().mkpath(pasta);
    const QString base = comBarraAtualizacao(enderecos_.ncm);
    QString erro;
    const QString arquivoVersao = pasta + QStringLiteral("/VersaoTabelaNCM.txt");
    // "Online" always answers: without an address, or when the server is out of reach, it says why
    // and where else the table comes from
    const QString outroCaminho = QStringLiteral("\rPara importar um arquivo da tabela IBPT, escolha \"Selecionar Arquivo\".");
    if (enderecos_.ncm.isEmpty())
        return caixaAtualizacao(ResultadoAtualizacao::Caixa::Alerta,
                                QStringLiteral("O endereço da tabela NCM para a atualização online não está configurado "
                                               "(chave EnderecoTabelaNCM do grupo Fiscal em QVR.ini).") + outroCaminho);
    if (!baixar(base + QStringLiteral("Version.txt"), arquivoVersao, &erro))
        return caixaAtualizacao(ResultadoAtualizacao::Caixa::Alerta,
                                QStringLiteral("Não foi possível consultar a versão da tabela NCM em %1: %2").arg(base, erro)
                                    + outroCaminho);
    QFile fv(arquivoVersao);
    const QString versao = fv.open(QIODevice::ReadOnly) ? QString::fromUtf8(fv.readLine()).trimmed() : QString();
    if (versao.isEmpty())
        return caixaAtualizacao(ResultadoAtualizacao::Caixa::Alerta,
                                QStringLiteral("Não existe o arquivo no servidor para atualização, verificar com o suporte!"));
    // the version and the state name a local file: nothing but a plain name is taken from them
    static const QRegularExpression nomeSimples(QStringLiteral("^[0-9A-Za-z._-]{1,20}$"));
    static const QRegularExpression sigla(QStringLiteral("^[A-Z]{2}$"));
    if (!nomeSimples.match(versao).hasMatch() || versao.contains(QStringLiteral("..")) || !sigla.match(uf.trimmed().toUpper()).hasMatch())
        return caixaAtualizacao(ResultadoAtualizacao::Caixa::Alerta,
                                QStringLiteral("Não existe o arquivo no servidor para atualização, verificar com o suporte!"));
    const QString nome = QStringLiteral("TabelaIBPTax") + uf.trimmed().toUpper() + versao + QStringLiteral(".csv");
    const QString falha = QStringLiteral("Não foi possível efetuar o download do arquivo para atualização, tente novamente ou entre em "
                                         "contato com o suporte!");
    QTemporaryFile temp(pasta + QStringLiteral("/baixando-XXXXXX.csv"));
    if (!temp.open()) return caixaAtualizacao(ResultadoAtualizacao::Caixa::Alerta, falha);
    temp.close();
    bool naoGravado = false;
    if (!baixar(base + nome, temp.fileName(), &erro, &naoGravado))
        return caixaAtualizacao(ResultadoAtualizacao::Caixa::Alerta, naoGravado ? falha + QStringLiteral("\r") + erro : falha);
    // a download that is no tax-estimate table, or a damaged one, is not kept; the table read is the
    // one imported
    TabelaIbpt tabela;
    try {
        tabela = LerArquivoTabelaIbpt(temp.fileName());
    } catch (const Exception& e) {
        return caixaAtualizacao(ResultadoAtualizacao::Caixa::Alerta, falha + QStringLiteral("\r") + e.Message());
    }
    if (RegistrosNcm(tabela).isEmpty()) return caixaAtualizacao(ResultadoAtualizacao::Caixa::Alerta, falha);
    if (!tabela.problemas.isEmpty())
        return caixaAtualizacao(ResultadoAtualizacao::Caixa::Alerta,
                                falha + QStringLiteral("\r") + tabela.problemas.join(QLatin1Char('\r')));
    const QString final = pasta + QLatin1Char('/') + nome;
    QFile::remove(final);
    if (temp.rename(final)) temp.setAutoRemove(false);
    return importar(tabela, progresso);
}

ResultadoAtualizacao AtualizadorTabelas::AtualizarEsquemas(PacoteEsquemas pacote, const QString& pastaNfce,
                                                            const std::function<void(int)>& progresso)
{
    auto passo = [&progresso](int p) {
        if (progresso) progresso(p);
    };
    passo(0);
    const QString falha = QStringLiteral("Impossivel Fazer o download das Atualizações agora, tente  novamente mais tarde!");
    const QString pasta = pasta_ + QLatin1Char('/') + PastaEsquemas(pacote);
    const QString pai = QFileInfo(pasta).absolutePath();
    QDir().mkpath(pai);
    QTemporaryFile temp(pai + QStringLiteral("/schemas-XXXXXX.zip"));
    if (enderecos_.esquemas.isEmpty() || !temp.open()) return caixaAtualizacao(ResultadoAtualizacao::Caixa::Alerta, falha);
    temp.close();
    QString erro;
    bool naoGravado = false;
    if (!baixar(comBarraAtualizacao(enderecos_.esquemas) + NomePacote(pacote), temp.fileName(), &erro, &naoGravado))
        return caixaAtualizacao(ResultadoAtualizacao::Caixa::Alerta, naoGravado ? falha + QStringLiteral("\r") + erro : falha);
    passo(30);
    QStringList destinos{pasta};
    if (pacote == PacoteEsquemas::NFe && !pastaNfce.trimmed().isEmpty()) destinos << pastaNfce.trimmed();
    passo(80);
    for (const QString& d : destinos)
        if (!ExtrairEsquemas(temp.fileName(), d, &erro)) return caixaAtualizacao(ResultadoAtualizacao::Caixa::Erro, erro);
    passo(100);
    return caixaAtualizacao(ResultadoAtualizacao::Caixa::Alerta, QStringLiteral("Arquivos Extraidos com Sucesso"), true);
}

}  // namespace fiscalconfig
