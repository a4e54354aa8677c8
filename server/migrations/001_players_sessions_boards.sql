-- Players, the ranked games they start, the queue of records waiting for verification, the
-- games counted, the standings the boards read and the shared rate-limit windows.
CREATE TABLE players (
    id TEXT PRIMARY KEY,
    secret_hash TEXT NOT NULL,
    name TEXT NOT NULL,
    created_at BIGINT NOT NULL
);

CREATE TABLE sessions (
    id TEXT PRIMARY KEY,
    player_id TEXT NOT NULL REFERENCES players (id),
    level INTEGER NOT NULL,
    human_white INTEGER NOT NULL,
    time_limit_minutes INTEGER NOT NULL,
    started_at BIGINT NOT NULL,
    week TEXT NOT NULL
);
CREATE INDEX sessions_by_player ON sessions (player_id);

CREATE TABLE verification_queue (
    session_id TEXT PRIMARY KEY REFERENCES sessions (id),
    record TEXT NOT NULL,
    received_at BIGINT NOT NULL,
    lease_until BIGINT NOT NULL,
    attempts INTEGER NOT NULL
);
CREATE INDEX verification_queue_by_lease ON verification_queue (lease_until);

CREATE TABLE counted_games (
    session_id TEXT PRIMARY KEY REFERENCES sessions (id),
    outcome TEXT NOT NULL,
    counted_at BIGINT NOT NULL
);

-- One row per player, level and period: 'all' or the Monday (UTC) that starts a week.
CREATE TABLE standings (
    player_id TEXT NOT NULL REFERENCES players (id),
    level INTEGER NOT NULL,
    period TEXT NOT NULL,
    played BIGINT NOT NULL,
    won BIGINT NOT NULL,
    score INTEGER NOT NULL,
    PRIMARY KEY (player_id, level, period)
);
CREATE INDEX standings_by_score ON standings (level, period, score DESC, won DESC, player_id);

CREATE TABLE rate_limits (
    bucket TEXT NOT NULL,
    window_start BIGINT NOT NULL,
    hits BIGINT NOT NULL,
    PRIMARY KEY (bucket, window_start)
);
