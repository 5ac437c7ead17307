#pragma once
// The SNGPC windows: the movement sending ("Relatório": a period, the log pane, Confirmar and
// Cancelar), the inventory sending ("Enviar SNGPC Inventário") and the transmission monitor
// ("Status Transmissão SNGPC": the log's rows coloured by acceptance, Reenviar, Consultar, the
// inventory row's acceptance behind the SNGPC password). The work is the sngpc room's; these only
// show it.

#include "pharmacy/sngpc/envio_sngpc.h"

#include <QDate>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>
#include <memory>

class QDateEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace farmacia::ui {

// The client of the station's environment (parametros_nota.sngpc_ambiente); throws EServicoSNGPC
// when the address is not configured.
using FabricaClienteSNGPC = std::function<std::unique_ptr<sngpc::ClienteSNGPC>(QSqlDatabase, const sngpc::DestinoEnvio&)>;
FabricaClienteSNGPC ClienteSNGPCDaEstacao();

// What the three windows share: the database, where they send from, today, the client.
struct ContextoSNGPC {
    QSqlDatabase db;
    sngpc::DestinoEnvio destino;
    std::function<QDate()> hoje = [] { return QDate::currentDate(); };
    FabricaClienteSNGPC cliente = ClienteSNGPCDaEstacao();
    // The SNGPC password typed for the inventory's acceptance (empty: cancelled).
    std::function<QString()> senha;
};

class TFrmGeraSngpc : public QWidget {
    Q_OBJECT
public:
    explicit TFrmGeraSngpc(ContextoSNGPC contexto, QWidget* parent = nullptr);
    QDateEdit* De() const { return de_; }
    QDateEdit* Ate() const { return ate_; }
    QPlainTextEdit* Registro() const { return registro_; }
    // Sends the period; true when the service took it (the window then closes).
    bool Confirmar();

private:
    ContextoSNGPC c_;
    QDateEdit *de_, *ate_;
    QPlainTextEdit* registro_;
};

class TFrmGerainventario : public QWidget {
    Q_OBJECT
public:
    explicit TFrmGerainventario(ContextoSNGPC contexto, QWidget* parent = nullptr);
    QPlainTextEdit* Registro() const { return registro_; }
    QTableWidget* Linhas() const { return linhas_; }  // the open inventory's lines to be sent
    bool Confirmar();  // after the question; true when sent

private:
    ContextoSNGPC c_;
    QTableWidget* linhas_ = nullptr;
    QPlainTextEdit* registro_;
};

class TFrmStatusTransmissao : public QWidget {
    Q_OBJECT
public:
    explicit TFrmStatusTransmissao(ContextoSNGPC contexto, QWidget* parent = nullptr);
    QTableWidget* Grade() const { return grade_; }
    QPlainTextEdit* Registro() const { return registro_; }
    void Carregar();       // the log by pk, the cursor on the last row
    void Consultar();      // the current row
    void Reenviar();       // the current row
    void AceitarInventario();  // the current row, when it is the inventory's
    int Consultas() const { return consultas_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    int pkAtual() const;
    ContextoSNGPC c_;
    QTableWidget* grade_;
    QPlainTextEdit* registro_;
    QPushButton* ocultar_;
    int consultas_ = 0;
    bool mostrada_ = false;
};

}  // namespace farmacia::ui
