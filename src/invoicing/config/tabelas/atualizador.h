#pragma once
// The updater of the system's tables: the tax-estimate table (from the update server or a chosen
// file) and the schema packages of NF-e/NFC-e, CT-e and MDF-e. Downloads go through the platform's
// HTTPS client (https only, the server verified against the configured CA bundle) into temporary
// files; a downloaded file is read and checked before anything uses it. The two base addresses and
// the CA bundle are installation settings (group "Fiscal": EnderecoTabelaNCM, EnderecoSchemas,
// ArquivoCAAtualizacao).

#include "invoicing/config/tabelas/importacao_ncm.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace fiscalconfig {

struct EnderecosAtualizacao {
    QString ncm;        // the NCM folder's address ("Version.txt" and the tables follow it)
    QString esquemas;   // the schema folder's address (the packages follow it)
    QString arquivoCA;  // PEM bundle the server is verified against; empty: the system's

    static EnderecosAtualizacao Ler();
    void Gravar() const;
};

enum class PacoteEsquemas { NFe, CTe, MDFe };

// What an update ends with: the box to show (none: it ends silently) and its text.
struct ResultadoAtualizacao {
    enum class Caixa { Nenhuma, Aviso, Alerta, Erro };
    Caixa caixa = Caixa::Nenhuma;
    QString mensagem;
    bool ok = false;
};

// Said once the main window is up on a database whose NCM table is still empty (a fresh one): the
// NFC-e sales and the NF-e are refused until the table is imported, and where to import it. Empty
// when the table has rows.
QString AvisoTabelaNcmVazia(QSqlDatabase db);

class AtualizadorTabelas {
public:
    AtualizadorTabelas(QSqlDatabase db, QString pastaDados, EnderecosAtualizacao enderecos);

    // "Online": the version file, then "TabelaIBPTax" + state + version + ".csv" into "TabelaNCM"
    // of the data folder, then the import.
    ResultadoAtualizacao AtualizarNcmOnline(const QString& uf, const ProgressoNcm& progresso = {});
    // A file chosen by the user.
    ResultadoAtualizacao AtualizarNcmArquivo(const QString& arquivo, const ProgressoNcm& progresso = {});
    // A schema package into its folder of the data folder ("NFe/SchemasNFe", "CTe/SchemasCTe",
    // "MDFe/SchemasMDFe"); the NF-e package also into the NFC-e schema folder when one is given.
    ResultadoAtualizacao AtualizarEsquemas(PacoteEsquemas pacote, const QString& pastaNfce = {},
                                           const std::function<void(int)>& progresso = {});

    // Asked before a table that drops a large share of the rows, or codes sold lately, replaces the
    // current one (PerguntaSubstituicaoNcm); true replaces it. Unset: such a table is not imported.
    void DefinirPergunta(std::function<bool(const QString&)> pergunta) { pergunta_ = std::move(pergunta); }

    static QString PastaEsquemas(PacoteEsquemas pacote);
    static QString NomePacote(PacoteEsquemas pacote);

private:
    // `*naoGravado` (when given) tells a failure of the local file (the disk), not of the download.
    bool baixar(const QString& url, const QString& destino, QString* erro, bool* naoGravado = nullptr) const;
    ResultadoAtualizacao importar(const TabelaIbpt& tabela, const ProgressoNcm& progresso);

    QSqlDatabase db_;
    QString pasta_;
    EnderecosAtualizacao enderecos_;
    std::function<bool(const QString&)> pergunta_;
};

}  // namespace fiscalconfig
